#include "config/link_targets.h"

namespace config {
namespace {

struct LinkEntry {
  LinkTarget target;
  const char* address;
};

// The one place the addresses live (from resources/sites.md).
constexpr LinkEntry kLinks[] = {
    {LinkTarget::SiteAHome, "https://a.placeholder.example/"},
    {LinkTarget::SiteBHome, "https://b.placeholder.example/"},
    {LinkTarget::SiteBFirstSubPage, "https://b.placeholder.example/first/"},
    {LinkTarget::SiteBSecondSubPage, "https://b.placeholder.example/second/"},
    {LinkTarget::SiteBProductPage, "https://b.placeholder.example/duskmeadow/"},
    {LinkTarget::SiteCHome, "https://c.placeholder.example/"},
    {LinkTarget::SiteDHome, "https://d.placeholder.example/"},
    {LinkTarget::SiteEHome, "https://e.placeholder.example/"},
    {LinkTarget::SiteFDonation, "https://f.placeholder.example/donate/"},
    {LinkTarget::SiteFOtherProgram, "https://f.placeholder.example/other/"},
    {LinkTarget::SiteFGallery, "https://f.placeholder.example/gallery/"},
    {LinkTarget::SiteFSecondGallery, "https://f.placeholder.example/gallery2/"},
};

}  // namespace

const char* LinkAddress(LinkTarget target) {
  for (const LinkEntry& entry : kLinks) {
    if (entry.target == target) return entry.address;
  }
  return "";
}

}  // namespace config
