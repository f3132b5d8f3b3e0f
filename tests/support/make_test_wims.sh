#!/usr/bin/env bash
# Makes the test images with wimlib's tools (Debian's wimtools) into OUT: small folder trees
# captured as WIM files whose images carry the properties of Windows editions. No image is kept
# in the repository; tests, scenarios and benchmarks make them when they run.
#   two.wim       two images: 1 "Windows 11 专业版" (Professional), 2 "Windows 11 家庭版" (Core),
#                 both x64 10.0.22631 zh-CN, with an integrity table
#   two.esd       the same two images as a solid LZMS file
#   one.wim       one image: "Windows 10 专业版" (Professional, x64, 10.0.19045)
#   x86.wim       one image for x86: "Windows 10 专业版 32位"
#   split1.swm    the first part of a split set
# Usage: tests/support/make_test_wims.sh OUT
set -euo pipefail
OUT=${1:?usage: make_test_wims.sh OUT}
command -v wimcapture >/dev/null || { echo "wimcapture not found: install wimtools (./x deps)" >&2; exit 2; }
mkdir -p "$OUT"
cd "$OUT"
rm -rf trees && mkdir -p trees/pro/Windows/System32 trees/home/Windows/System32 trees/big
printf 'pro edition\r\n' >trees/pro/Windows/System32/edition.txt
head -c 65536 /dev/zero | tr '\0' 'p' >trees/pro/Windows/System32/kernel.bin
printf 'home edition\r\n' >trees/home/Windows/System32/edition.txt
# Incompressible data, so the split set has more than one part.
head -c 3000000 /dev/urandom >trees/big/noise.bin

props() { # EDITIONID ARCH MAJOR MINOR BUILD
  echo --image-property "WINDOWS/EDITIONID=$1" --image-property "WINDOWS/ARCH=$2" \
    --image-property "WINDOWS/VERSION/MAJOR=$3" --image-property "WINDOWS/VERSION/MINOR=$4" \
    --image-property "WINDOWS/VERSION/BUILD=$5" --image-property "WINDOWS/INSTALLATIONTYPE=Client" \
    --image-property "WINDOWS/LANGUAGES/LANGUAGE=zh-CN" --image-property "WINDOWS/LANGUAGES/DEFAULT=zh-CN"
}
quiet() { "$@" >/dev/null; }

rm -f two.wim two.esd one.wim x86.wim split*.swm
# shellcheck disable=SC2046
quiet wimcapture trees/pro two.wim "Windows 11 专业版" "Windows 11 Pro" --check $(props Professional 9 10 0 22631)
# shellcheck disable=SC2046
quiet wimappend trees/home two.wim "Windows 11 家庭版" "Windows 11 Home" --check $(props Core 9 10 0 22631)
quiet wimexport two.wim all two.esd --solid
# shellcheck disable=SC2046
quiet wimcapture trees/pro one.wim "Windows 10 专业版" "Windows 10 Pro" $(props Professional 9 10 0 19045)
# shellcheck disable=SC2046
quiet wimcapture trees/pro x86.wim "Windows 10 专业版 32位" "Windows 10 Pro x86" $(props Professional 0 10 0 19045)
quiet wimcapture trees/big big.wim "big" --compress=none
quiet wimsplit big.wim split.swm 1
rm -rf trees big.wim
