#!/usr/bin/env bash
# Makes the small video bitstreams the frame-size probe tests and the frame benchmark read.
# Run once with Debian's ffmpeg and x264 installed; the outputs are checked in, so that the
# tests never need the tools. Each stream holds a few frames of a synthetic test pattern.
set -euo pipefail
cd "$(dirname "$0")"

source_of() {  # width height [frames]
  ffmpeg -loglevel error -f lavfi -i "testsrc=size=$1x$2:rate=25" -frames:v "${3:-1}" -pix_fmt yuv420p -f rawvideo -
}

x264_stream() {  # name width height x264-options...
  local name=$1 w=$2 h=$3
  shift 3
  source_of "$w" "$h" "${FRAMES:-1}" | x264 --quiet --no-progress --input-res "${w}x${h}" --fps 25 "$@" -o "$name.h264" -
}

x264_stream baseline_352x288 352 288 --profile baseline --preset ultrafast
x264_stream main_640x480 640 480 --profile main --preset veryfast
x264_stream high_1920x1080 1920 1080 --profile high --preset veryfast
x264_stream interlaced_1920x1080 1920 1080 --profile high --preset veryfast --tff
x264_stream cropped_1280x720 1280 736 --profile main --preset veryfast --crop-rect 0,0,0,16
x264_stream cqm_high_704x576 704 576 --profile high --preset veryfast --cqm jvt

# 4:4:4 (chroma_format_idc 3 in the sequence parameter set; x264 sends its scaling matrices
# in the picture parameter set).
ffmpeg -loglevel error -f lavfi -i "testsrc=size=320x240:rate=25" -frames:v 1 -pix_fmt yuv444p -f rawvideo - |
  x264 --quiet --no-progress --input-res 320x240 --input-csp i444 --output-csp i444 --profile high444 --preset ultrafast \
    --cqm jvt --fps 25 -o high444_cqm_320x240.h264 -

ffmpeg -loglevel error -f lavfi -i "testsrc=size=352x288:rate=25" -frames:v 1 -c:v mpeg4 \
  -f m4v mpeg4_352x288.m4v

# MPEG-4 as FFmpeg writes it at VOP time resolutions 1000 and 10000 (no fixed VOP rate, so no
# time increment field), and H.264 whose frame starts with an access unit delimiter.
for r in 1000 10000; do
  ffmpeg -loglevel error -f lavfi -i "testsrc=size=352x288:rate=25" -frames:v 1 -c:v mpeg4 -enc_time_base "1/$r" \
    -f m4v "mpeg4_352x288_r$r.m4v"
done
ffmpeg -loglevel error -f lavfi -i "testsrc=size=640x360:rate=25" -frames:v 1 -c:v libx264 -x264-params aud=1 \
  -f h264 aud_640x360.h264

# Streams as a camera sends them, for the live picture's tests and benchmark: eight frames, one
# key frame then predicted ones, at 1080p and D1. The high profile stream reorders (B-frames,
# a reorder depth of 2); the baseline and MPEG-4 ones show each frame as it arrives.
FRAMES=8 x264_stream live_high_1920x1080 1920 1080 --profile high --preset veryfast --keyint 8
FRAMES=8 x264_stream live_baseline_704x576 704 576 --profile baseline --preset veryfast --keyint 8
for size in 1920x1080 704x576; do
  ffmpeg -loglevel error -f lavfi -i "testsrc=size=$size:rate=25" -frames:v 8 -c:v mpeg4 -g 8 -q:v 4 \
    -f m4v "live_mpeg4_$size.m4v"
done

ls -l ./*.h264 ./*.m4v
