#!/usr/bin/python3
"""One table of our hot loops against their reference (a peer library or a
bound). Each pair runs in one process of the Release build's benchmark
program, interleaved at random and repeated, so that a noisy machine slows
both sides alike; the table gives min and median of each side and their
ratios (ours / reference).

    /usr/bin/python3 tools/bench_ratios.py [--build build-rel] [--repetitions 7] [--only WORD]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

# measure, program, ours, reference (exact benchmark names).
PAIRS = [
    ("cover dab", "bench_brush_dabs", "BM_CoverDab", "BM_MyPaintDab"),
    ("Type 1 text outlines / FreeType", "bench_selection", "BM_Type1TextOutlines", "BM_FreeTypeType1Glyphs"),
    ("grainy cover dab", "bench_brush_dabs", "BM_GrainyCoverDab", "BM_MyPaintDab"),
    ("2,000-dab stroke", "bench_brush_stroke", "BM_OurStrokeNoRedraw", "BM_MyPaintSameDabs"),
    ("normal, full, own mask", "bench_picture", "BM_NormalFullOwnMask", "BM_PixmanOverWithMask"),
    ("normal, partial, own mask", "bench_picture", "BM_NormalPartialOwnMask", "BM_PixmanOverWithMask"),
    ("normal, partial, both masks", "bench_picture", "BM_NormalPartialBothMasks", "BM_PixmanOverWithMask"),
    ("gel", "bench_picture", "BM_Gel", "BM_PixmanOverWithMask"),
    ("colorize", "bench_picture", "BM_Colorize", "BM_PixmanOverWithMask"),
    ("reverse out", "bench_picture", "BM_ReverseOut", "BM_PixmanOverWithMask"),
    ("multiply", "bench_picture", "BM_Multiply", "BM_PixmanOverWithMask"),
    ("lighter", "bench_picture", "BM_Lighter", "BM_PixmanOverWithMask"),
    ("wet span", "bench_picture", "BM_WetSpan", "BM_PixmanOverWithMask"),
    ("tile row read", "bench_picture", "BM_RowReadAcrossTiles", "BM_RowMemcpyBaseline"),
    ("tile row write", "bench_picture", "BM_RowWriteAcrossTiles", "BM_RowMemcpyBaseline"),
    ("swap evict and reload", "bench_picture", "BM_SwapEvictAndReload/25/10", "BM_SwapRawSequentialBaseline/100"),
    ("redraw 1024x768", "bench_picture_redraw", "BM_RedrawFullCanvas/0", "BM_CopySameBytes"),
    ("redraw, 3 floaters / plain", "bench_picture_redraw", "BM_RedrawFullCanvas/3", "BM_RedrawFullCanvas/0"),
    ("save 3000x2000 / libpng write", "bench_fileio", "BM_SaveNativeFile", "BM_PngDefaultLevel"),
    ("pass-through filter 3000x2000 / memcpy", "bench_fileio_plugins", "BM_PluginPassThroughFilter", "BM_PluginPassThroughMemcpy"),
    ("TWAIN strip storing / memcpy", "bench_fileio_plugins", "BM_TwainStripStoring", "BM_TwainStripMemcpy"),
    ("open 3000x2000 / libpng read", "bench_fileio", "BM_OpenNativeFile", "BM_PngRead"),
    ("open 3000x2000 / raw read", "bench_fileio", "BM_OpenNativeFile", "BM_ReadRawPixels"),
    ("EPS export 3000x2000 binary / stream", "bench_fileio_printing", "BM_EpsExportBinary", "BM_StreamSameBytesBinary"),
    ("EPS export 3000x2000 hex / stream", "bench_fileio_printing", "BM_EpsExportHex", "BM_StreamSameBytesHex"),
    ("bitmap print 8x10 in at 600 dpi / pixman cubic", "bench_fileio_printing", "BM_BitmapPrint600Dpi", "BM_PixmanCubicScale"),
    ("row decode / zlib inflate", "bench_fileio", "BM_RowCodecDecode", "BM_ZlibUncompress"),
    ("smooth a 20,000-point contour", "bench_selection", "BM_SmoothOutline20000", "BM_CopyContourPoints"),
    ("grow a 20,000-point contour", "bench_selection", "BM_GrowShrinkOutline20000", "BM_CopyContourPoints"),
    ("trace a 3000x2000 mask / OpenCV findContours", "bench_selection_fill", "BM_TraceMask", "BM_OpenCvFindContours"),
    ("rotate 45, 1000x1000 / pixman bilinear", "bench_picture", "BM_Rotate45", "BM_PixmanRotate45Bilinear"),
    ("distort 1000x1000 / pixman projective", "bench_picture", "BM_Distort", "BM_PixmanProjectiveBilinear"),
    ("distort oversampled / pixman projective", "bench_picture", "BM_DistortOversampled", "BM_PixmanProjectiveBilinear"),
    ("scale 250 % / pixman bilinear", "bench_picture", "BM_Scale250", "BM_PixmanScale250Bilinear"),
    ("portfolio store 2000x2000 / write(2)", "bench_picture", "BM_PortfolioStore2000", "BM_WriteFloaterBytes"),
    ("portfolio load 2000x2000 / read(2)", "bench_picture", "BM_PortfolioLoad2000", "BM_ReadFloaterBytes"),
    ("TIFF open 3000x2000, none / libtiff into a picture", "bench_fileio_formats", "BM_OpenTiff/0",
     "BM_LibtiffReadIntoPicture/0"),
    ("TIFF open 3000x2000, LZW + predictor / libtiff into a picture", "bench_fileio_formats", "BM_OpenTiff/1",
     "BM_LibtiffReadIntoPicture/1"),
    ("TIFF open 3000x2000, PackBits / libtiff into a picture", "bench_fileio_formats", "BM_OpenTiff/2",
     "BM_LibtiffReadIntoPicture/2"),
    ("TIFF save 3000x2000 / libtiff from the picture, safe replace and flush", "bench_fileio_formats",
     "BM_SaveTiff", "BM_LibtiffWriteFromPicture/1"),
    ("TIFF save 3000x2000 / libtiff from the picture, no safe replace", "bench_fileio_formats",
     "BM_SaveTiff", "BM_LibtiffWriteFromPicture/0"),
    ("auto clone 100,000 dabs, 6000x4000, a quarter in the pool / a rectangle that fits", "bench_brush_auto",
     "BM_AutoCloneWholePicture", "BM_AutoCloneRectangleThatFits"),
    ("auto clone 100,000 dabs, 6000x4000, every tile in the pool / a rectangle that fits", "bench_brush_auto",
     "BM_AutoCloneWholePictureAllInMemory", "BM_AutoCloneRectangleThatFits"),
    ("auto clone, 6000x4000, room for the picture and its undo copy / a rectangle that fits", "bench_brush_auto",
     "BM_AutoCloneWholePictureRoomForUndo", "BM_AutoCloneRectangleThatFits"),
    ("auto clone, 6000x4000, every tile in the pool, undo off / a rectangle that fits", "bench_brush_auto",
     "BM_AutoCloneWholePictureAllInMemoryNoUndo", "BM_AutoCloneRectangleThatFits"),
    ("LZRead 28,672-byte reads / libmspack to memory", "bench_platform_win", "BM_LzReadInstallerBlocks",
     "BM_LibmspackExtractToMemory"),
    ("soften radius 3 / OpenCV filter2D", "bench_color_kernel", "BM_Soften3000x2000/3", "BM_OpenCvFilter2D3000x2000/3"),
    ("soften radius 20 / OpenCV filter2D", "bench_color_kernel", "BM_Soften3000x2000/20",
     "BM_OpenCvFilter2D3000x2000/20"),
    ("soften radius 100 / OpenCV filter2D", "bench_color_kernel", "BM_Soften3000x2000/100",
     "BM_OpenCvFilter2D3000x2000/100"),
    ("resize cubic up 1.5x / vips_resize", "bench_color_resize", "BM_ResizeCubicUp", "BM_VipsResizeCubicUp"),
    ("resize box down 10x / vips_resize", "bench_color_resize", "BM_ResizeBoxDown", "BM_VipsResizeBoxDown"),
    ("script import, 200,000 pnt lines", "bench_session", "BM_ImportPntLines", "BM_ReadPntLinesBound"),
    ("script export, 200,000 pnt lines", "bench_session", "BM_ExportPntLines", "BM_WritePntLinesBound"),
    ("script import, 100,000-point frisket", "bench_session", "BM_ImportFrisket", "BM_ReadFrisketLinesBound"),
    ("script export, 100,000-point frisket", "bench_session", "BM_ExportFrisket", "BM_WriteFrisketLinesBound"),
    ("marbling quality 1, 3000 x 2000 / bilinear pass", "bench_color", "BM_Marbling3000x2000/1",
     "BM_PixmanBilinearPass3000x2000"),
    ("marbling quality 4, 3000 x 2000 / bilinear pass", "bench_color", "BM_Marbling3000x2000/4",
     "BM_PixmanBilinearPass3000x2000"),
    ("blobs, 40 drops, 3000 x 2000 / bilinear pass", "bench_color", "BM_Blobs3000x2000",
     "BM_PixmanBilinearPass3000x2000"),
    ("point-table blur pass, 3000 x 2000 / bilinear pass", "bench_color", "BM_PointTableBlurPass3000x2000",
     "BM_PixmanBilinearPass3000x2000"),
    ("separation: RGB to inks", "bench_color_model", "BM_RgbToInks", "BM_Lcms2GridTransform"),
    ("separation: one plate", "bench_color_model", "BM_RgbToInkPlane", "BM_Lcms2GridTransform"),
    ("separation: inks and back", "bench_color_model", "BM_PrintedColours", "BM_Lcms2GridTransform"),
    ("lighting, 3 lights, 3000x2000 / pixman bilinear pass", "bench_color", "BM_Lighting3Lights3000x2000",
     "BM_PixmanBilinearPass3000x2000"),
    ("glass distortion 3000x2000 / pixman bilinear pass", "bench_color", "BM_GlassDistortion3000x2000",
     "BM_PixmanBilinearPass3000x2000"),
]


def find_program(build, name):
    for root, _dirs, files in os.walk(build):
        if name in files:
            path = os.path.join(root, name)
            if os.access(path, os.X_OK):
                return path
    return None


def listed(program):
    out = subprocess.run([program, "--benchmark_list_tests=true"], capture_output=True, text=True, check=False)
    return set(out.stdout.split())


def resolve(names, wanted):
    """The listed name itself, or the first that adds arguments to it
    (BM_X/25/10, BM_X/iterations:3)."""
    if wanted in names:
        return wanted
    for n in sorted(names):
        if n.startswith(wanted + "/"):
            return n
    return wanted


def run_pair(program, names, repetitions):
    pattern = "^(" + "|".join(re.escape(n).replace("\\/", "/").replace("\\:", ":") for n in names) + ")$"
    with tempfile.TemporaryDirectory() as tmp:
        out_path = os.path.join(tmp, "out.json")
        subprocess.run(
            [program, "--benchmark_filter=" + pattern, "--benchmark_repetitions=%d" % repetitions,
             "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=false",
             "--benchmark_format=json", "--benchmark_out_format=json", "--benchmark_out=" + out_path],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        try:
            with open(out_path) as f:
                data = json.load(f)
        except (OSError, ValueError):
            return {}
    times = {}
    unit_ns = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        times.setdefault(name, []).append(b["real_time"] * unit_ns.get(b.get("time_unit", "ns"), 1.0))
    return times


def show(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-rel")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--only", default="", help="only measures containing this word")
    args = parser.parse_args()
    rows = []
    cache = {}
    for measure, prog_name, ours, ref in PAIRS:
        if args.only and args.only not in measure:
            continue
        program = find_program(args.build, prog_name)
        if program is None:
            rows.append((measure, "-", "-", "no program " + prog_name))
            continue
        if program not in cache:
            cache[program] = listed(program)
        ours, ref = resolve(cache[program], ours), resolve(cache[program], ref)
        missing = [n for n in (ours, ref) if n not in cache[program]]
        if missing:
            rows.append((measure, "-", "-", "not built: " + ", ".join(missing)))
            continue
        times = run_pair(program, sorted({ours, ref}), args.repetitions)
        if ours not in times or ref not in times:
            rows.append((measure, "-", "-", "failed"))
            continue
        o, r = times[ours], times[ref]
        om, omed, rm, rmed = min(o), statistics.median(o), min(r), statistics.median(r)
        rows.append((measure, "%s / %s" % (show(om), show(omed)), "%s / %s" % (show(rm), show(rmed)),
                     "%.2f / %.2f" % (om / rm, omed / rmed)))
    head = ("measure", "ours (min / median)", "reference (min / median)", "ratio (min / median)")
    widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(4)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
