# The program's icon (icon 100): one 32 x 32 image of 256 colours (8 bits a pixel with an AND mask),
# a small dusk meadow: the evening sky over the golden dune grass, on a rounded square.
# Sourced by make-pictures, which provides the photo paths and the helpers.
echo "make-pictures: icon"

c="$work/icon"
mkdir -p "$c"

# Sky from the evening glow, grass from the dune, blended across the horizon.
cut_photo "$evening_glow" 520x260+250+40 64x32 "$c/sky.png"
cut_photo "$dune_grass"   640x320+200+420 64x32 "$c/grass.png"
# A touch more colour and contrast, so the motif still reads at 32 pixels.
convert "$c/sky.png" "$c/grass.png" -append -resize 32x32! -modulate 100,125 -sigmoidal-contrast 3x50% "$c/scene.png"
convert "$c/scene.png" \
  \( -size 32x32 xc:black -fill white -draw "roundrectangle 0,0 31,31 6,6" \) \
  -alpha off -compose CopyOpacity -composite -compose Over "$c/rounded.png"
# The icon format has no partial transparency at 8 bits a pixel: each pixel is in or out.
convert "$c/rounded.png" -channel A -threshold 50% +channel \
  -dither FloydSteinberg -colors 255 -type PaletteAlpha "$pictures/duskmeadow.ico"
