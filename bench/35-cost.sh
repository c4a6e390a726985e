#!/usr/bin/env bash
# What the publishing run costs for what a publish file holds beyond its pages, each run a process
# of its own (bench_publish run, through the plug-in's session as publish-shell runs it):
#   - one picture of 3710 x 8208 pixels (30.5 million; a JPEG of 120 KB) in 1, 10 and 100 image
#     frames of one document exported as PDF (bench_publish generate --picture-frames): the time,
#     the peak memory and how many times the picture was decoded, for its check when it is placed
#     and by the PDF export; both stay at one however many frames show it, and the time and memory
#     with them (each "(<ratio>x ...)" against the one frame);
#   - a JPEG of 283 bytes that declares as many pixels, in 80 frames exported as PDF (its time,
#     peak memory and decodes);
#   - publish files of 16, 64 and 256 MB of catalogue text in documents of ten pages, saved
#     (bench_publish generate --megabytes): the time and the peak memory, and the memory per
#     megabyte of the file ("(<ratio>x ...)" against the smallest file: 1.00x is memory in
#     proportion to the file);
#   - publish files of 32 and 64 MB of the same text in one document (--one-document), saved:
#     the peak memory as a multiple of the file's size, beside the peak of a plain pugixml parse of
#     the same file in a fresh process ("(<ratio>x ...)": the run's peak over the parse's). A
#     document of much more than 100 MB of this text holds more objects than a document file takes.
# Best time of the runs (three), the highest peak. --smoke: the picture in 1 and 2 frames, files of
# 1 and 2 MB, one document of 2 MB, the small JPEG in 2 frames, once. A run that does not end within BENCH_COST_TIMEOUT seconds (900 by default) is
# reported as such.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup cost bench_publish "$@"

if [ "$smoke" -eq 1 ]; then
  runs=1; frames=(1 2); sizes=(1 2); declared=2; single=(2)
else
  runs=3; frames=(1 10 100); sizes=(16 64 256); declared=80; single=(32 64)
fi
timeout_s="${BENCH_COST_TIMEOUT:-900}"

work="$(mktemp -d /tmp/qv-bench-cost-XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0

# measure <folder> <generate options...>: runs the publication $runs times; sets $best (seconds),
# $peak (MB) and $line (the last run's line).
measure() {
  local folder="$1"
  shift
  best=""; peak=0; line=""
  for _ in $(seq 1 "$runs"); do
    rm -rf "$folder"
    "$bench" generate "$folder" "$@"
    line=$(timeout "$timeout_s" "$bench" run "$folder") || return 1
    local took mb
    took=$(awk '{print $2}' <<<"$line")
    mb=$(awk '{print $5}' <<<"$line")
    if [ -z "$best" ] || awk -v a="$took" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$took; fi
    if awk -v a="$mb" -v b="$peak" 'BEGIN { exit !(a > b) }'; then peak=$mb; fi
  done
  rm -rf "$folder"
}

base_time=""; base_peak=""
for n in "${frames[@]}"; do
  if ! measure "$work/frames-$n" "$n" --picture-frames; then
    echo "cost: the picture in $n frames did not end well within ${timeout_s}s" >&2
    status=1
    continue
  fi
  # "..., pictures decoded <checked> checked <drawn> drawn"
  checked=$(sed -n 's/.*pictures decoded \([0-9]*\) checked.*/\1/p' <<<"$line")
  drawn=$(sed -n 's/.*checked \([0-9]*\) drawn.*/\1/p' <<<"$line")
  [ -z "$base_time" ] && base_time=$best && base_peak=$peak
  awk -v n="$n" -v t="$best" -v m="$peak" -v c="$checked" -v d="$drawn" -v bt="$base_time" -v bm="$base_peak" '
    function times(k) { return k == 1 ? "once" : k " times" }
    BEGIN {
      printf "cost: one picture of 30.5 million pixels in %d frame%s: %.3fs (%.2fx the time of one frame), " \
             "peak memory %.1f MB (%.2fx that of one frame), decoded %s for its check and %s by the PDF export\n",
             n, n == 1 ? "" : "s", t, t / bt, m, m / bm, times(c), times(d) }'
done

if measure "$work/declared" "$declared" --picture-frames --declared-only; then
  checked=$(sed -n 's/.*pictures decoded \([0-9]*\) checked.*/\1/p' <<<"$line")
  drawn=$(sed -n 's/.*checked \([0-9]*\) drawn.*/\1/p' <<<"$line")
  awk -v n="$declared" -v t="$best" -v m="$peak" -v c="$checked" -v d="$drawn" '
    function times(k) { return k == 1 ? "once" : k " times" }
    BEGIN {
      printf "cost: a JPEG of 283 bytes declaring 30.5 million pixels in %d frames: %.3fs, peak memory %.1f MB, " \
             "decoded %s for its check and %s by the PDF export\n", n, t, m, times(c), times(d) }'
else
  echo "cost: the JPEG of 283 bytes in $declared frames did not end well within ${timeout_s}s" >&2
  status=1
fi

base_per_mb=""
for mb in "${sizes[@]}"; do
  if ! measure "$work/size-$mb" "$mb" --megabytes; then
    echo "cost: the publish file of $mb MB did not end well within ${timeout_s}s" >&2
    status=1
    continue
  fi
  per_mb=$(awk -v m="$peak" -v s="$mb" 'BEGIN { printf "%.3f", m / s }')
  [ -z "$base_per_mb" ] && base_per_mb=$per_mb
  documents=$(awk '{print $7}' <<<"$line")
  awk -v s="$mb" -v t="$best" -v m="$peak" -v p="$per_mb" -v b="$base_per_mb" -v d="$documents" 'BEGIN {
    printf "cost: a publish file of %d MB (%d documents): %.3fs, %.2fs a MB; peak memory %.1f MB, " \
           "%.2f MB a MB of the file (%.2fx that of the smallest file)\n", s, d, t, t / s, m, p, p / b }'
done

# One large document: the peak over the file's own size (its bytes, not the MB asked for).
for mb in "${single[@]}"; do
  folder="$work/one-$mb"
  parse_peak=0
  for _ in $(seq 1 "$runs"); do
    rm -rf "$folder"
    "$bench" generate "$folder" "$mb" --megabytes --one-document
    p=$("$bench" parse "$folder/publish.xml" | awk '{print $5}')
    if awk -v a="$p" -v b="$parse_peak" 'BEGIN { exit !(a > b) }'; then parse_peak=$p; fi
  done
  bytes=$(stat -c %s "$folder/publish.xml")
  if ! measure "$folder" "$mb" --megabytes --one-document; then
    echo "cost: one document of $mb MB did not end well within ${timeout_s}s" >&2
    status=1
    continue
  fi
  pages=$(awk '{print $9}' <<<"$line")
  awk -v s="$mb" -v n="$pages" -v t="$best" -v m="$peak" -v f="$bytes" -v q="$parse_peak" 'BEGIN {
    file = f / 1048576
    printf "cost: one document of %d MB (%d pages): %.3fs; peak memory %.1f MB, %.2fx the file " \
           "(%.2fx the plain pugixml parse\047s peak of %.1f MB, %.2fx the file)\n",
           s, n, t, m, m / file, m / q, q, q / file }'
done
exit "$status"
