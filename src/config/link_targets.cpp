/*
 * Maps a LinkTarget to its web address by searching a constant table from the top.
 */
#include "config/link_targets.h"

namespace config {
namespace {

struct LinkEntry {
  LinkTarget target;
  const char* address;
};

// The one place the addresses live (see resources/sites.md). Site F is the maker's home site A.
constexpr LinkEntry kLinks[] = {
    {LinkTarget::SiteAHome, "https://www.quillmarsh.example/"},
    {LinkTarget::SiteBHome, "https://photos.quillmarsh.example/"},
    {LinkTarget::SiteBFirstSubPage, "https://photos.quillmarsh.example/wallpapers/"},
    {LinkTarget::SiteBSecondSubPage, "https://photos.quillmarsh.example/calendars/"},
    {LinkTarget::SiteBProductPage, "https://photos.quillmarsh.example/duskmeadow/"},
    {LinkTarget::SiteCHome, "https://www.meadowlight.example/"},
    {LinkTarget::SiteDHome, "https://www.marshnotes.example/"},
    {LinkTarget::SiteEHome, "https://www.duskfields.example/"},
    {LinkTarget::SiteFDonation, "https://www.quillmarsh.example/donate/"},
    {LinkTarget::SiteFOtherProgram, "https://www.quillmarsh.example/tidepool/"},
    {LinkTarget::SiteFGallery, "https://www.quillmarsh.example/gallery/autumn/"},
    {LinkTarget::SiteFSecondGallery, "https://www.quillmarsh.example/gallery/winter/"},
};

}  // namespace

// The search compares the target stored in each entry, so the table's order need not follow the
// enum's. The result points to a string literal: it stays valid for the whole run and must not be
// freed.
const char* LinkAddress(LinkTarget target) {
  for (const LinkEntry& entry : kLinks) {
    if (entry.target == target) return entry.address;
  }
  // Reached only by a value without an entry in the table; the caller still gets a valid pointer,
  // not null.
  return "";
}

}  // namespace config
