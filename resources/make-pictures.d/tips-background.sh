# The Tips page's background (RCDATA 107), 486 x 313: another program of the maker and two photo
# galleries. Like the Links picture it sits at 4,8 on its page; each card is its clickable area's
# page position minus 4,8, inset by 2 (see sites.md).
# Sourced by make-pictures, which provides the photo paths and the helpers.
echo "make-pictures: Tips background"

t="$work/tips"
mkdir -p "$t"

# Tidepool, the maker's other screen saver.
cut_photo "$by_the_water" 1024x295+0+150 461x133 "$t/tidepool-photo.png"
plain_text "$t/kicker.png" "$bold" 10 '#ffc27a' "ANOTHER SCREEN SAVER FROM QUILLMARSH"
shadowed_text "$t/name.png"     "$serif_bold" 28 '#ffffff' "Tidepool"
shadowed_text "$t/tagline.png"  "$sans" 12 '#f1eef8' "Water, light and the slow turn of the tide"
shadowed_text "$t/address.png"  "$bold" 11 '#ffc27a' "www.quillmarsh.example/tidepool"
plain_text "$t/button.png" "$bold" 11 '#1c1f3c' "Free download  ›"
convert -size 112x24 xc:none -fill '#ffc27a' -draw "roundrectangle 0,0 111,23 11,11" \
  "$t/button.png" -gravity center -composite -gravity northwest "$t/pill.png"
convert "$t/tidepool-photo.png" \
  \( -size 133x461 gradient:'#0c0e20e8-#0c0e2010' -rotate -90 \) -composite \
  "$t/kicker.png"  -geometry +14+12 -composite \
  "$t/name.png"    -geometry +12+26 -composite \
  "$t/tagline.png" -geometry +14+66 -composite \
  "$t/address.png" -geometry +14+104 -composite \
  "$t/pill.png"    -geometry +335+98 -composite \
  "$t/tidepool-card.png"
rounded "$t/tidepool-card.png" "$t/tidepool.png"

# gallery <output> <photo> <crop> <size> <title> <address>: a photo card with a caption band.
gallery() {
  local size=$4 w h
  w=${size%x*} h=${size#*x}
  cut_photo "$2" "$3" "$size" "$t/gallery-photo.png"
  shadowed_text "$t/gallery-title.png"   "$bold" 14 '#ffffff' "$5"
  shadowed_text "$t/gallery-address.png" "$sans" 10 '#ffd7a6' "$6"
  convert "$t/gallery-photo.png" \
    \( -size "${w}x58" gradient:'#0c0e2000-#0c0e20e0' \) -geometry "+0+$((h - 58))" -composite \
    "$t/gallery-title.png"   -geometry "+9+$((h - 42))" -composite \
    "$t/gallery-address.png" -geometry "+10+$((h - 20))" -composite \
    "$t/gallery-card.png"
  rounded "$t/gallery-card.png" "$1"
}
gallery "$t/autumn.png" "$dune_grass"   700x437+324+200 213x133 "Autumn gallery" "quillmarsh.example/gallery/autumn"
gallery "$t/winter.png" "$darkest_hour" 760x457+140+250 221x133 "Winter gallery" "quillmarsh.example/gallery/winter"

plain_text "$t/hint-bold.png" "$bold" 11 '#3a3f66' "Tip:"
plain_text "$t/hint.png"      "$sans" 11 '#3a3f66' "new photographs every season in the Quillmarsh galleries"

# Area (page coordinates)          picture box
# Image13 Tidepool 16,14 465x137  ->  14,8   461x133
# Image12 autumn   16,176 217x137 ->  14,170 213x133
# Image11 winter   256,176 225x137 -> 254,170 221x133
convert -size 486x313 xc:"$page_face" \
  "$t/tidepool.png"  -geometry +14+8    -composite \
  "$t/hint-bold.png" -geometry +16+149  -composite \
  "$t/hint.png"      -geometry +46+149  -composite \
  "$t/autumn.png"    -geometry +14+170  -composite \
  "$t/winter.png"    -geometry +254+170 -composite \
  "$t/tips.png"
save_jpeg "$t/tips.png" "$pictures/tips.jpg"
