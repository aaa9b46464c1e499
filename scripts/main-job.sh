#!/usr/bin/env bash
# The main job: what a user runs vantor-cli for. Until the collection-unit download
# exists it shows the version and the effective settings of this user.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/build/bin/vantor-cli" --version
"$top/build/bin/vantor-cli" settings
