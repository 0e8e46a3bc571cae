#!/usr/bin/env bash
# Builds every fuzz target with clang in build-fuzz and runs each for SECONDS
# (default 60), four at a time, from its checked-in corpus plus seeds the
# build makes. Prints each target's executions, corpus size and findings.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
seconds=${1:-60}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# target folder max_len
targets="res_map_fuzz resfuzz 65536
pict_fuzz pictfuzz 16384
riff_file_fuzz riffuzz 65536
row_codec_fuzz rowfuzz 8192
session_stream_fuzz sessionfuzz 32768
session_playback_fuzz playbackfuzz 32768
drive_script_fuzz drivefuzz 4096
clipboard_dib_fuzz dibfuzz 65536
tiff_fuzz tifffuzz 65536
bmp_fuzz bmpfuzz 32768
pcx_fuzz pcxfuzz 32768
targa_fuzz targafuzz 32768
pict_file_fuzz pictfilefuzz 32768
psd_fuzz psdfuzz 32768
preview_fuzz previewfuzz 65536
lz_expand_fuzz lzfuzz 65536
eps_outline_fuzz epsfuzz 16384
type1_font_fuzz pfbfuzz 65536
truetype_outline_fuzz ttglyphfuzz 8192
session_script_fuzz scriptfuzz 16384
session_script_write_fuzz scriptwritefuzz 32768
separation_fuzz sepfuzz 16384"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVX_FUZZ=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
names=$(echo "$targets" | awk '{print $1}')
# shellcheck disable=SC2086
nice cmake --build "$build" --target $names rescomp -j6

python3 "$here/tools/make_fuzz_seeds.py"
while read -r name folder len; do
  rm -rf "$build/findings/$name"
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  cp -n "$here/tools/$folder/corpus/"* "$build/corpus/$name/" 2>/dev/null || true
done <<<"$targets"
# Seeds from the build: the compiled resource files, pictures ImageMagick
# makes (mode byte 0, without the 512-byte file header) and native pictures
# the test build's tests wrote.
for r in velmorix asiport settings separation; do
  "$build/tools/rescomp/rescomp" -o "$build/corpus/res_map_fuzz/$r.rsr" "$here"/resources/$r/*.r
done
if command -v convert >/dev/null; then
  for t in TrueColor Palette Bilevel; do
    convert -size 23x9 gradient:red-blue -type $t "pict:$build/seed.pct"
    { printf '\000'; tail -c +513 "$build/seed.pct"; } >"$build/corpus/pict_fuzz/seed-$t"
  done
fi
# The smallest URW Type 1 font, when installed (fonts-urw-base35).
urw=/usr/share/fonts/X11/Type1/StandardSymbolsPS.pfb
[[ -f "$urw" ]] && cp "$urw" "$build/corpus/type1_font_fuzz/urw-symbols.pfb"
if [[ -d "$here/build-test/test-tmp" ]]; then
  mapfile -t rifs < <(find "$here/build-test/test-tmp" -iname '*.rif' -size -64k 2>/dev/null)
  for f in "${rifs[@]:0:20}"; do
    cp "$f" "$build/corpus/riff_file_fuzz/test-$(cksum <"$f" | cut -d' ' -f1).rif"
  done
fi

run_one() {
  local name=$1 folder=$2 len=$3
  cd "$build/findings/$name"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0" \
    "$build/tools/$folder/$name" -max_total_time="$seconds" -max_len="$len" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name/" "$build/corpus/$name" >"$build/findings/$name.log" 2>&1 || true
}
export -f run_one
export build here seconds
echo "$targets" | xargs -P 4 -L 1 bash -c 'run_one "$@"' _

printf '%-22s %12s %8s  %s\n' target executions corpus findings
status=0
while read -r name folder len; do
  log="$build/findings/$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [[ -z "$execs" ]] && execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
  files=$(find "$build/corpus/$name" -type f | wc -l)
  found=$(find "$build/findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | tr '\n' ' ')
  if [[ -n "$found" ]]; then status=1; else found="none"; fi
  printf '%-22s %12s %8s  %s\n' "$name" "${execs:-?}" "$files" "$found"
done <<<"$targets"
echo "logs: $build/findings/<target>.log"
exit $status
