# The program's icon (icon 100): a small dusk meadow, the evening sky over the golden dune grass, on a
# rounded square. First the 32 x 32 image of 256 colours (8 bits a pixel with an AND mask) that the
# shell takes for a screen saver, then the sizes Windows shows icons at from 100 to 200 % scaling,
# 32 bits a pixel with soft edges, the largest stored as PNG.
# Sourced by make-pictures, which provides the photo paths and the helpers.
echo "make-pictures: icon"

c="$work/icon"
mkdir -p "$c"

# rounded_icon <input> <size> <output>: the square cut to the icon's rounded shape, its corners
# transparent (radius 6 at 32 pixels, in proportion at every size).
rounded_icon() {
  local n=$2 r
  r=$(awk "BEGIN { print 6 * $n / 32 }")
  convert "$1" \
    \( -size "${n}x${n}" xc:black -fill white -draw "roundrectangle 0,0 $((n - 1)),$((n - 1)) $r,$r" \) \
    -alpha off -compose CopyOpacity -composite -compose Over "$3"
}

# The 256-colour image. Sky from the evening glow, grass from the dune, blended across the horizon.
cut_photo "$evening_glow" 520x260+250+40 64x32 "$c/sky.png"
cut_photo "$dune_grass"   640x320+200+420 64x32 "$c/grass.png"
# A touch more colour and contrast, so the motif still reads at 32 pixels.
convert "$c/sky.png" "$c/grass.png" -append -resize 32x32! -modulate 100,125 -sigmoidal-contrast 3x50% "$c/scene.png"
rounded_icon "$c/scene.png" 32 "$c/rounded.png"
# At 8 bits a pixel the icon format has no partial transparency: each pixel is in or out.
convert "$c/rounded.png" -channel A -threshold 50% +channel \
  -dither FloydSteinberg -colors 255 -type PaletteAlpha PNG32:"$c/icon-8.png"

# The true-colour sizes, from the same parts of the originals (the crops above, in the originals'
# pixels), drawn once at 512 pixels and reduced with the Lanczos filter to each size.
convert "$evening_glow_original" -crop 1083x542+734+83 +repage -filter Lanczos -resize 512x256! "$c/sky-large.png"
convert "$dune_original" -crop 875x438+413+574 +repage -filter Lanczos -resize 512x256! "$c/grass-large.png"
convert "$c/sky-large.png" "$c/grass-large.png" -append -modulate 100,125 -sigmoidal-contrast 3x50% "$c/scene-large.png"
sizes=(16 20 24 32 40 48 64 256)
images=()
for n in "${sizes[@]}"; do
  convert "$c/scene-large.png" -filter Lanczos -resize "${n}x${n}!" -unsharp 0x0.6+0.6+0.01 "$c/scene-$n.png"
  # No dates in the PNG: the one stored as it is must come out the same on every run.
  rounded_icon "$c/scene-$n.png" "$n" PNG32:"$c/icon-$n.png"
  convert "$c/icon-$n.png" -define png:exclude-chunks=date,time PNG32:"$c/icon-$n-plain.png"
  if [ "$n" -ge 256 ]; then images+=(-r "$c/icon-$n-plain.png"); else images+=("$c/icon-$n-plain.png"); fi
done

icotool -c -o "$pictures/duskmeadow.ico" -b 8 "$c/icon-8.png" -b 32 "${images[@]}"
