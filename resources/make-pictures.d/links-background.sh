# The Links page's background (RCDATA 106), 486 x 313. The picture sits at 4,8 on its page and the
# clickable areas are placed in page coordinates (see sites.md), so every box below is drawn at the
# area's page position minus 4,8, inset by a small margin so neighbouring areas stay apart.
# Sourced by make-pictures, which provides the photo paths and the helpers.
echo "make-pictures: Links background"

l="$work/links"
mkdir -p "$l"
# banner <output> <photo> <crop> <size> <name> <tagline> <address>: a wide photo card with the
# site's name on a shade that fades out to the right.
banner() {
  local out=$1 src=$2 crop=$3 size=$4 w h
  w=${size%x*} h=${size#*x}
  cut_photo "$src" "$crop" "$size" "$l/photo.png"
  shadowed_text "$l/name.png"    "$bold" 15 '#ffffff' "$5"
  shadowed_text "$l/tagline.png" "$sans" 11 '#eeeaf6' "$6"
  shadowed_text "$l/address.png" "$bold" 11 '#ffc27a' "$7"
  convert "$l/photo.png" \
    \( -size "${h}x${w}" gradient:'#0c0e20e8-#0c0e2000' -rotate -90 \) -composite \
    "$l/name.png"    -geometry +10+4  -composite \
    "$l/tagline.png" -geometry +10+24 -composite \
    "$l/address.png" -geometry +10+40 -composite \
    "$l/card.png"
  rounded "$l/card.png" "$out"
}

# bar <output> <label> <path>: a slim link to one page of site B.
bar() {
  plain_text "$l/label.png" "$bold" 11 '#ffffff' "›  $2"
  plain_text "$l/where.png" "$sans" 10 '#c9c4e0' "$3"
  convert -size 285x20 gradient:'#343a6a-#22264a' \
    "$l/label.png" -geometry +8+3 -composite \
    "$l/where.png" -gravity east -geometry +8+0 -composite -gravity northwest \
    "$l/bar.png"
  rounded "$l/bar.png" "$1"
}

banner "$l/site-b.png" "$evening_glow" 1024x219+0+120 285x61 \
  "Quillmarsh Photos" "Screen savers, wallpapers and calendars" "photos.quillmarsh.example"
banner "$l/site-a.png" "$white_night"  1024x219+0+360 285x61 \
  "Quillmarsh" "Quiet software for your screen" "www.quillmarsh.example"
banner "$l/site-c.png" "$forest_path"  1024x219+0+420 285x61 \
  "Meadowlight" "Photographs of light and land" "www.meadowlight.example"
banner "$l/site-d.png" "$green_meadow" 756x162+0+330  285x61 \
  "Marsh Notes" "Field notes from the wetlands" "www.marshnotes.example"
bar "$l/wallpapers.png" "Free desktop wallpapers"  "/wallpapers/"
bar "$l/calendars.png"  "Photo calendars for 2027" "/calendars/"

# The tall card of site C: name at the top, address at the bottom, the ladybird between.
cut_photo "$ladybird" 486x768+420+0 189x301 "$l/tall-photo.png"
shadowed_text "$l/tall-name.png"    "$bold" 20 '#ffffff' "Meadowlight"
convert -background none -font "$sans" -pointsize 12 -fill '#f4f2fa' -size 165x caption:"Photographs of light, land and the small lives of the meadow" \
  \( +clone -background '#000000' -shadow 75x1.2+1+1 \) +swap -background none -layers merge +repage "$l/tall-tagline.png"
shadowed_text "$l/tall-address.png" "$bold" 11 '#ffc27a' "www.meadowlight.example"
shadowed_text "$l/tall-visit.png"   "$sans" 11 '#eeeaf6' "Visit the gallery  ›"
convert "$l/tall-photo.png" \
  \( -size 189x110 gradient:'#0c0e20e0-#0c0e2000' \) -geometry +0+0 -composite \
  \( -size 189x80 gradient:'#0c0e2000-#0c0e20e0' \) -geometry +0+221 -composite \
  "$l/tall-name.png"    -geometry +11+8   -composite \
  "$l/tall-tagline.png" -geometry +11+38  -composite \
  "$l/tall-visit.png"   -geometry +11+256 -composite \
  "$l/tall-address.png" -geometry +11+274 -composite \
  "$l/tall-card.png"
rounded "$l/tall-card.png" "$l/site-c-tall.png"

# Area (page coordinates)          picture box
# Image3 B   8,16  289x65   ->   6,10  285x61
# Image4 A   8,80  289x65   ->   6,74  285x61
# Image5 C   8,144 289x65   ->   6,138 285x61
# Image6 D   8,208 289x65   ->   6,202 285x61
# Image7 B/1 8,272 289x22   ->   6,265 285x20
# Image8 B/2 8,294 289x22   ->   6,287 285x20
# Image9 C   296,16 193x305 ->   294,10 189x301
convert -size 486x313 xc:"$page_face" \
  "$l/site-b.png"      -geometry +6+10   -composite \
  "$l/site-a.png"      -geometry +6+74   -composite \
  "$l/site-c.png"      -geometry +6+138  -composite \
  "$l/site-d.png"      -geometry +6+202  -composite \
  "$l/wallpapers.png"  -geometry +6+265  -composite \
  "$l/calendars.png"   -geometry +6+287  -composite \
  "$l/site-c-tall.png" -geometry +294+10 -composite \
  "$l/links.png"
save_jpeg "$l/links.png" "$pictures/links.jpg"
