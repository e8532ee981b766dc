#!/usr/bin/env bash
# Makes the music decoder's seed corpus (music_fuzzer/): a few hundredths of a second of tone in
# each format and shape the decoder meets. Needs sox, oggenc and lame; run it from anywhere.
set -euo pipefail
out="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/music_fuzzer"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"
sox -n -r 48000 -c 2 -b 16 "$out/stereo-48k.wav" synth 0.05 sine 440
sox -n -r 22050 -c 1 -b 16 "$out/mono-22k.wav" synth 0.05 sine 300
sox -n -r 8000 -c 1 -b 8 -e unsigned "$out/mono-8k-8bit.wav" synth 0.02 sine 300
sox -n -r 44100 -c 2 -b 24 "$out/stereo-44k-24bit.flac" synth 0.05 sine 440
oggenc -Q -o "$out/stereo-48k.ogg" "$out/stereo-48k.wav"
lame --quiet -b 32 "$out/stereo-48k.wav" "$out/stereo-48k.mp3"
sox -n -r 48000 -c 2 -b 32 -e floating-point "$out/stereo-48k-float.wav" synth 0.02 sine 440
# Cut short: a WAV whose header states more than it holds, an Ogg without its last page.
head -c 5000 "$out/stereo-48k.wav" > "$out/cut-48k.wav"
head -c 4300 "$out/stereo-48k.ogg" > "$out/cut-48k.ogg"
