/* The product's name, maker and version: the one place for them. Plain defines, since the resource
   script includes this file too; the code uses the constants below. */
#ifndef DUSKMEADOW_PRODUCT_H
#define DUSKMEADOW_PRODUCT_H

#define PRODUCT_MAKER "Quillmarsh"
#define PRODUCT_NAME "Duskmeadow"
#define PRODUCT_TITLE PRODUCT_MAKER " - " PRODUCT_NAME
#define PRODUCT_VERSION "1.0.0"
#define PRODUCT_VERSION_NUMBERS 1, 0, 0, 0 /* the version above, as the version resource numbers it */

#ifndef RC_INVOKED
namespace product {

inline constexpr char kMaker[] = PRODUCT_MAKER;
inline constexpr char kTitle[] = PRODUCT_TITLE;
inline constexpr char kVersion[] = PRODUCT_VERSION;

}  // namespace product
#endif

#endif
