# The Options page's info picture (RCDATA 105), 445 x 241: title, a film strip of the photographs
# and an invitation to the product page, where a click on the picture leads.
# Sourced by make-pictures, which provides the photo paths and the helpers.
echo "make-pictures: info picture"

i="$work/info"
mkdir -p "$i"

# Background: the white night over the lake, darkened towards the bottom for the invitation line.
cut_photo "$white_night" 1024x555+0+90 445x241 "$i/sky.png"
convert "$i/sky.png" \
  \( -size 445x241 gradient:'#00000000-#000000a0' \) -composite "$i/background.png"

# The film strip: a dark band with sprocket holes and five frames.
strip_draw=""
for ((x = 6; x < 445; x += 14)); do
  strip_draw+="roundrectangle $x,4 $((x + 7)),9 1,1 roundrectangle $x,82 $((x + 7)),87 1,1 "
done
convert -size 445x92 xc:'#14121cdd' -fill '#e8e2f0c0' -draw "$strip_draw" "$i/strip.png"

frames=("$evening_glow" "$dune_grass" "$ladybird" "$by_the_water" "$forest_path")
frame_args=()
for n in 0 1 2 3 4; do
  cut_photo "${frames[$n]}" 1024x768+0+0 80x60 "$i/frame$n.png"
  frame_args+=("$i/frame$n.png" -geometry "+$((12 + n * 85))+16" -composite)
done
convert "$i/strip.png" "${frame_args[@]}" "$i/strip-with-frames.png"

shadowed_text "$i/title.png"    "$serif_bold" 25 '#fffaf2' "Quillmarsh - Duskmeadow"
shadowed_text "$i/subtitle.png" "$sans"       12 '#f4ecff' "Photo screen saver  ·  nine quiet landscapes at dusk"
shadowed_text "$i/invite.png"   "$sans"       12 '#f4ecff' "More screen savers, wallpapers and calendars:"
shadowed_text "$i/address.png"  "$bold"       13 '#ffc27a' "photos.quillmarsh.example/duskmeadow  ›"

convert "$i/background.png" \
  "$i/title.png"    -geometry +14+10  -composite \
  "$i/subtitle.png" -geometry +16+44  -composite \
  "$i/strip-with-frames.png" -geometry +0+70 -composite \
  "$i/invite.png"   -geometry +16+190 -composite \
  "$i/address.png"  -geometry +16+210 -composite \
  "$i/info.png"
save_jpeg "$i/info.png" "$pictures/info.jpg"
