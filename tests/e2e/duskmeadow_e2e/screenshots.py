"""Screenshots of the whole X screen as RGB pixels, compared by pixels and kept as PNG under
build/screens/."""

import os
import subprocess
import time

from .wine_session import HarnessError, environment, wait_until


class Screenshot:
    """The whole X screen as RGB pixels."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def region_stats(self, left, top, right, bottom, step=4):
        """(mean brightness 0-255, fraction of pixels brighter than near-black) over a sampled area."""
        total = bright = count = 0
        for y in range(max(0, top), min(self.height, bottom), step):
            row = y * self.width * 3
            for x in range(max(0, left), min(self.width, right), step):
                i = row + x * 3
                value = self.rgb[i] + self.rgb[i + 1] + self.rgb[i + 2]
                total += value
                bright += value > 3 * 24
                count += 1
        if not count:
            return 0.0, 0.0
        return total / (3 * count), bright / count

    def difference(self, other, step=4, region=None):
        """Fraction of sampled pixels that differ noticeably between two shots of the same size,
        over the whole screen or a (left, top, right, bottom) region."""
        left, top, right, bottom = region or (0, 0, self.width, self.height)
        changed = count = 0
        for y in range(max(0, top), min(self.height, bottom), step):
            row = y * self.width * 3
            for x in range(max(0, left), min(self.width, right), step):
                i = row + x * 3
                delta = sum(abs(self.rgb[i + c] - other.rgb[i + c]) for c in range(3))
                changed += delta > 24
                count += 1
        return changed / count if count else 0.0

    def save(self, name):
        """Writes the shot as PNG into the screens folder; returns the path."""
        folder = environment().screens_dir
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name if name.endswith(".png") else name + ".png")
        header = f"P6\n{self.width} {self.height}\n255\n".encode()
        try:
            subprocess.run(["convert", "ppm:-", path], input=header + bytes(self.rgb), check=True,
                           capture_output=True, timeout=30)
        except (subprocess.SubprocessError, OSError) as error:
            raise HarnessError(f"cannot save screenshot {path}: {error}")
        return path


def screenshot():
    try:
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                              env=environment().wine_env(), timeout=30, check=True).stdout
    except (subprocess.SubprocessError, OSError) as error:
        raise HarnessError(f"cannot take a screenshot: {error}")
    # P6 header: magic, width, height, maximum, each separated by whitespace, then the pixels.
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    position += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise HarnessError("unexpected screenshot format")
    width, height = int(fields[1]), int(fields[2])
    return Screenshot(width, height, data[position:position + width * height * 3])


def wait_for_still(what, timeout=15):
    """A screenshot once two taken half a second apart are the same: nothing moves on screen."""
    previous = screenshot()

    def settled():
        nonlocal previous
        time.sleep(0.5)
        shot = screenshot()
        same = shot.difference(previous, step=8) < 0.002
        previous = shot
        return shot if same else None
    return wait_until(settled, timeout, interval=0, what=what)
