#!/usr/bin/env bash
# Makes the small JPEG fixtures of the photo decoder tests with ImageMagick (convert).
# Each photo is 64 x 48 in four 32 x 24 quadrants, so a test can check the colour at
# each quadrant's centre after decoding at any size.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

quadrants() {  # top-left top-right bottom-left bottom-right
  echo "( -size 32x24 xc:$1 -size 32x24 xc:$2 +append ) ( -size 32x24 xc:$3 -size 32x24 xc:$4 +append ) -append"
}
colour=$(quadrants red lime blue white)
grey=$(quadrants black 'rgb(85,85,85)' 'rgb(170,170,170)' white)

# shellcheck disable=SC2086
convert $colour -strip -quality 92 -sampling-factor 2x2 -interlace none photo_baseline.jpg
convert $colour -strip -quality 92 -sampling-factor 2x2 -interlace JPEG photo_progressive.jpg
convert $grey -strip -quality 92 -colorspace Gray -interlace none photo_grey.jpg
# ImageMagick writes CMYK with an Adobe marker and the inks inverted, as Photoshop does.
convert $colour -strip -quality 92 -colorspace CMYK -interlace none photo_cmyk_adobe.jpg
