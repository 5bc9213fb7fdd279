# The About page's picture (BITMAP 108): the maker's logo, a "Q" on a disc of evening sky,
# 100 x 100 in 16 colours (4 bits a pixel, uncompressed), on the white of the About page.
# Sourced by make-pictures, which provides the photo paths and the helpers.
echo "make-pictures: About bitmap"

a="$work/about"
mkdir -p "$a"

cut_photo "$evening_glow" 400x400+300+0 92x92 "$a/sky.png"
convert -background none -font "$serif_bold" -pointsize 60 -fill '#ffffff' label:"Q" \
  \( +clone -background '#000000' -shadow 80x2+1+2 \) +swap -background none -layers merge +repage "$a/letter.png"
convert "$a/sky.png" \
  \( -size 92x92 xc:black -fill white -draw "circle 45.5,45.5 45.5,0.5" \) \
  -alpha off -compose CopyOpacity -composite -compose Over \
  -background white -gravity center -extent 100x100 \
  -fill none -stroke '#2a2f55' -strokewidth 2 -draw "circle 49.5,49.5 49.5,3.5" +stroke \
  "$a/letter.png" -gravity center -geometry +0-2 -composite \
  -flatten "$a/logo.png"
# No dithering: flat bands read as a drawn logo, dots would read as a badly printed photo.
convert "$a/logo.png" -dither None -colors 16 -type Palette -compress None BMP3:"$pictures/about.bmp"
