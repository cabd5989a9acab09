#!/usr/bin/env python3
"""Checks City's start view under its three weathers, with nothing but the standard library.

weather_window_check.py DIR   (DIR holds sunny, sunny2, rain, rain2, snow and snow2 .png, the
                               second of each pair two frames after the first)
  - the sunny sky between the towers is blue; the rainy one is grey, and darker;
  - the road beside the car is darker in the rain than in the sun (wet asphalt);
  - the pavement and the road are white in the snow, far brighter than in the sun;
  - rain and snow move: between two frames many pixels over the towers change, several times as
    many as on the sunny day, where only the light moves.
Boxes are shares of the picture, so any window size of the same shape works.
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402

SKY = (0.43, 0.05, 0.52, 0.40)       # up the street between the towers
ROAD = (0.36, 0.62, 0.43, 0.70)      # asphalt left of the car, a dozen metres ahead
PAVEMENT = (0.0, 0.60, 0.12, 0.68)   # the kerb-side pavement, bottom left
TOWERS = (0.03, 0.25, 0.33, 0.50)    # tower fronts, no interface in front of them


def fail(message):
    print("weather_window_check: " + message)
    sys.exit(1)


def mean_rgb(image, box):
    w, h, ch, rows = image
    x0, y0, x1, y1 = int(box[0] * w), int(box[1] * h), int(box[2] * w), int(box[3] * h)
    total, n = [0, 0, 0], 0
    for y in range(y0, y1, 2):
        line = rows[y]
        for x in range(x0, x1, 2):
            i = x * ch
            for k in range(3):
                total[k] += line[i + k]
            n += 1
    return [v / max(n, 1) for v in total]


def luma(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


def main():
    folder = sys.argv[1]
    pic = {n: png_tools.read_png_or_exit(os.path.join(folder, n + ".png"), "weather_window_check")
           for n in ("sunny", "sunny2", "rain", "rain2", "snow", "snow2")}
    sunny_sky, rain_sky = mean_rgb(pic["sunny"], SKY), mean_rgb(pic["rain"], SKY)
    if sunny_sky[2] - sunny_sky[0] < 40:
        fail(f"the sunny sky is not blue (mean rgb {sunny_sky[0]:.0f}, {sunny_sky[1]:.0f}, {sunny_sky[2]:.0f})")
    if rain_sky[2] - rain_sky[0] > 25:
        fail(f"the rainy sky is not grey (mean rgb {rain_sky[0]:.0f}, {rain_sky[1]:.0f}, {rain_sky[2]:.0f})")
    if luma(rain_sky) > 0.9 * luma(sunny_sky):
        fail(f"the rainy sky is not darker than the sunny one ({luma(rain_sky):.0f} against {luma(sunny_sky):.0f})")
    sunny_road, rain_road = luma(mean_rgb(pic["sunny"], ROAD)), luma(mean_rgb(pic["rain"], ROAD))
    if rain_road > 0.85 * sunny_road:
        fail(f"the road is not darker in the rain ({rain_road:.0f} against {sunny_road:.0f} in the sun)")
    for name, box in (("pavement", PAVEMENT), ("road", ROAD)):
        sun, snow = luma(mean_rgb(pic["sunny"], box)), luma(mean_rgb(pic["snow"], box))
        if snow < 170 or snow < sun + 25:
            fail(f"the {name} is not white in the snow ({snow:.0f} against {sun:.0f} in the sun)")
    still = png_tools.share_differing(pic["sunny"], pic["sunny2"], TOWERS, 6)
    for name in ("rain", "snow"):
        moving = png_tools.share_differing(pic[name], pic[name + "2"], TOWERS, 6)
        if moving < 0.01 or moving < 4 * still:
            fail(f"no {name} falls over the towers ({moving:.2%} of the pixels change between two frames, "
                 f"{still:.2%} on the sunny day)")
    print("weather_window_check: ok")


if __name__ == "__main__":
    main()
