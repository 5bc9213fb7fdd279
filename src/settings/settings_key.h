#pragma once
// The program's one registry key under HKEY_CURRENT_USER and the values kept in it.

#include <cstdint>

#include "product.h"

namespace settings {

// The product's key inside its maker's.
inline constexpr char SettingsKeyPath[] = "Software\\" PRODUCT_MAKER "\\" PRODUCT_TITLE;

// REG_DWORD: index into TransitionCatalogue.
inline constexpr char kEffectValueName[] = "Effect";
// REG_DWORD: the dialog page showing when OK was pressed (1 Options, 2 Links, 3 About).
inline constexpr char kActiveTabSheetValueName[] = "ActiveTabSheet";

// "Effect" when the value does not exist: the fade.
inline constexpr int32_t kDefaultEffect = 23;

}  // namespace settings
