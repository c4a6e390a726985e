#!/usr/bin/env bash
# Counts the server supplies, each at a size and at ten times that size: a publication of one
# document of 1,000 and 10,000 plain pages, of 1,000 and 10,000 layers, swatches and paragraph
# styles (bench_publish generate --scale, run through the plug-in's session as publish-shell runs
# it), and the host's document file with 2,000 and 20,000 paragraph styles read again (bench_publish
# read on the file the styles publication saved), and a folder of 3,000 and 30,000 children opened
# in the project tree (bench_tree: the server's replies scripted), once with children of the kind
# the tree stops at (pages, which stay collapsed) and once with folders (each expanded), and a
# project of 1,000 and 10,000 levels (each one folder holding the next) opened and selected
# (bench_tree --deep: the server's data written flat), and the items of a page of 1,000 and 10,000
# rectangles, of every ten four in a group that holds a group of three, made new items, attribute
# XML and all, as saving the page makes them, against a fast native responder of the benchmark's
# own rather than the loopback content server (bench_page_export --native), with the shares of the
# plug-in's own code, the stand-in's and the libraries' in a sampled run of the larger page, and the
# same pages of rectangles built by a page render from a rendition file (bench_page_export --render).
# Per count it prints the time an element at the larger size and its ratio to the time an element
# at the smaller size ("(<ratio>x ...)": 1.00x is linear). Best of the runs (three; one with --smoke,
# which uses a size of 5 and 50, only the styles, reads the files those runs saved, opens folders
# of 30 and 300 folders, projects of 30 and 300 levels and pages of 30 and 300 items).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup scale bench_publish "$@"

if [ "$smoke" -eq 1 ]; then
  runs=1; small=5; kinds=(styles)
else
  runs=3; small=1000; kinds=(pages layers swatches styles)
fi
large=$((small * 10))
timeout_s="${BENCH_SCALE_TIMEOUT:-900}"

work="$(mktemp -d /tmp/qv-bench-scale-XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0

# best <command...>: the best of $runs values of the command's second output word (seconds).
best() {
  local result="" took
  for _ in $(seq 1 "$runs"); do
    took=$("$@" | awk '{print $2}') || return 1
    if [ -z "$result" ] || awk -v a="$took" -v b="$result" 'BEGIN { exit !(a < b) }'; then result=$took; fi
  done
  echo "$result"
}

# report <label> <small seconds> <large seconds> <small count> <large count>
report() {
  awk -v label="$1" -v a="$2" -v b="$3" -v n="$4" -v m="$5" 'BEGIN {
    printf "scale %s: %d in %.3fs, %.4fms each (%.2fx the time each of %d in %.3fs)\n", label, m, b, b * 1000 / m,
           (b / m) / (a / n), n, a }'
}

# run_kind <kind> <count>: publishes the generated publication of the count; its seconds.
run_kind() {
  local folder="$work/$1-$2"
  rm -rf "$folder"
  "$bench" generate "$folder" "$2" --scale "$1"
  timeout "$timeout_s" "$bench" run "$folder"
}

for kind in "${kinds[@]}"; do
  if ! a=$(best run_kind "$kind" "$small") || ! b=$(best run_kind "$kind" "$large"); then
    echo "scale $kind: a run failed or did not end within ${timeout_s}s" >&2
    status=1
    continue
  fi
  report "publish of $kind" "$a" "$b" "$small" "$large"
done

# The document files of the styles publications, read again (with --smoke those published above).
if [ "$smoke" -eq 1 ]; then styles_small=$small; styles_large=$large; else styles_small=$((small * 2)); styles_large=$((large * 2)); fi
saved() { [ -s "$work/styles-$1/scale.indd" ] || run_kind styles "$1" >/dev/null; }
if saved "$styles_small" && saved "$styles_large" &&
   a=$(best timeout "$timeout_s" "$bench" read "$work/styles-$styles_small/scale.indd") &&
   b=$(best timeout "$timeout_s" "$bench" read "$work/styles-$styles_large/scale.indd"); then
  report "document file read, paragraph styles" "$a" "$b" "$styles_small" "$styles_large"
else
  echo "scale: the document file with styles was not read" >&2
  status=1
fi

# A folder of many children opened in the project tree.
tree="$(dirname "$bench")/bench_tree"
if [ "$smoke" -eq 1 ]; then children_small=30; tree_kinds=(Folder); else children_small=3000; tree_kinds=(P_Page Folder); fi
children_large=$((children_small * 10))
if [ ! -x "$tree" ]; then
  echo "scale: bench_tree not built beside $bench" >&2
  status=1
else
  for kind in "${tree_kinds[@]}"; do
    if a=$(best timeout "$timeout_s" "$tree" "$children_small" --kind "$kind" --folder "$work") &&
       b=$(best timeout "$timeout_s" "$tree" "$children_large" --kind "$kind" --folder "$work"); then
      report "project-tree folder, children of kind $kind" "$a" "$b" "$children_small" "$children_large"
    else
      echo "scale: the folder with children of kind $kind was not opened within ${timeout_s}s" >&2
      status=1
    fi
  done
fi
# A project many levels deep opened in the project tree and selected.
if [ "$smoke" -eq 1 ]; then levels_small=30; else levels_small=1000; fi
levels_large=$((levels_small * 10))
if [ -x "$tree" ]; then
  if a=$(best timeout "$timeout_s" "$tree" "$levels_small" --deep --folder "$work") &&
     b=$(best timeout "$timeout_s" "$tree" "$levels_large" --deep --folder "$work"); then
    report "project tree, project levels deep" "$a" "$b" "$levels_small" "$levels_large"
  else
    echo "scale: the project of many levels was not opened within ${timeout_s}s" >&2
    status=1
  fi
fi
# The items of a page written to the server as new items, against the benchmark's fast native
# responder (so that the figure is the plug-in's side and the connections, not the loopback
# server's Python), with whose code a sampled run of the larger size spent its time in.
export_bench="$(dirname "$bench")/bench_page_export"
if [ "$smoke" -eq 1 ]; then items_small=30; else items_small=1000; fi
items_large=$((items_small * 10))
if [ ! -x "$export_bench" ]; then
  echo "scale: bench_page_export not built beside $bench" >&2
  status=1
elif a=$(best timeout "$timeout_s" "$export_bench" "$items_small" --native --folder "$work") &&
     b=$(best timeout "$timeout_s" "$export_bench" "$items_large" --native --folder "$work") &&
     sampled=$(timeout "$timeout_s" "$export_bench" "$items_large" --native --shares --folder "$work"); then
  read -r -a samples <<<"$(awk '{print $7, $8, $9}' <<<"$sampled")"
  own=$(awk -v p="${samples[0]}" -v s="${samples[1]}" -v l="${samples[2]}" 'BEGIN { t = p + s + l; if (t == 0) t = 1;
    printf "the plug-in\047s own code %.0f%%, the stand-in %.0f%%, libraries and system calls %.0f%%",
           100 * p / t, 100 * s / t, 100 * l / t }')
  echo "$(report "page export to a fast native responder, items of a page (some grouped)" "$a" "$b" "$items_small" "$items_large"), spent in $own"
else
  echo "scale: the page of many items was not written within ${timeout_s}s" >&2
  status=1
fi
# The same counts of items built on a page by a page render from a rendition file.
if [ -x "$export_bench" ]; then
  if a=$(best timeout "$timeout_s" "$export_bench" "$items_small" --render --folder "$work") &&
     b=$(best timeout "$timeout_s" "$export_bench" "$items_large" --render --folder "$work"); then
    report "page render from a rendition file, items of a page" "$a" "$b" "$items_small" "$items_large"
  else
    echo "scale: the page of many items was not rendered within ${timeout_s}s" >&2
    status=1
  fi
fi
exit "$status"
