#!/usr/bin/env bash
# Speaks every line of voices.tsv in Japanese and writes <name>.wav into the
# output folder as 44.1 kHz 16-bit mono, normalized, with soft ends.
# Usage: make_voices.sh <voices.tsv> <output folder>
set -euo pipefail
lines=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

while IFS=$'\t' read -r name text; do
  case "$name" in ''|'#'*) continue ;; esac
  # A friendly, slightly higher voice at an easy pace.
  espeak-ng -v ja+f3 -s 145 -p 62 -w "$work/$name.wav" "$text"
  # -R: repeatable output; -D: no dither, so every build writes the same bytes.
  sox -R -D "$work/$name.wav" -b 16 -c 1 "$work/$name.44k.wav" \
      rate 44100 gain -n -3 fade t 0.01 -0 0.03
  mv "$work/$name.44k.wav" "$out/$name.wav"
done < "$lines"
