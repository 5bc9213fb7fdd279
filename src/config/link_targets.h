#pragma once
// The web pages the settings dialog links to: pages of the maker's six sites A to F.

namespace config {

enum class LinkTarget {
  SiteAHome,
  SiteBHome,
  SiteBFirstSubPage,
  SiteBSecondSubPage,
  SiteBProductPage,
  SiteCHome,
  SiteDHome,
  SiteEHome,
  SiteFDonation,
  SiteFOtherProgram,
  SiteFGallery,
  SiteFSecondGallery,
};

// The address of a target; every target has one.
const char* LinkAddress(LinkTarget target);

}  // namespace config
