#!/usr/bin/env python3
"""Prepares an nginx site for a StarSail catalogue from the keys file starsail-server reads.

Writes:
  --map FILE    the resolver's map entries: one case-sensitive regular expression a key, matching
                the key as clients send it (each byte as it is or percent-encoded in either letter
                case; UTF-8, or code page 936 as read from the catalogue), and the image address
                starsail-server would answer with: PUBLIC-URL/IMAGE-PATH?fname=FILE-NAME&size=BYTES
  --site FILE   starsail.conf.in with the listen address, the server names, the root and the map
                file filled in (needs --listen)
  IMAGE.sha256  beside every image that has none yet, as sha256sum writes it (--no-sidecars: not)

A key whose image is missing, outside the root or not a file is reported and left out, so the
resolver answers it with 404. Bad input ends it with a message and exit code 2; nothing is written
then. Run it again whenever the keys file or an image changes: the map holds each image's size.
An existing sidecar is never replaced (it may be the publisher's own record of the image); one
older than its image is reported.
"""
import argparse
import hashlib
import os
import sys
from pathlib import Path
from urllib.parse import quote

HERE = Path(__file__).resolve().parent
UNSAFE_IN_CONFIG = set('"\'\\$;{}')


class InputError(Exception):
    pass


def parse_keys(data: bytes, name: str):
    """The (key, image path) pairs of a keys file, as starsail-server reads them: one
    KEY<TAB>PATH a line, the key everything before the line's last tab."""
    entries, seen = [], set()
    for number, line in enumerate(data.split(b"\n"), start=1):
        if line.endswith(b"\r"):
            line = line[:-1]
        if not line or line.startswith(b"#"):
            continue
        where = f"{name}, line {number}: "
        tab = line.rfind(b"\t")
        if tab <= 0 or tab + 1 == len(line):
            raise InputError(where + "expected a key, a tab and an image path")
        key, path = line[:tab], line[tab + 1:]
        if path.startswith(b"/"):
            raise InputError(where + "the image path must be relative to the root")
        if key in seen:
            raise InputError(where + f'the key "{key.decode(errors="replace")}" is already listed')
        seen.add(key)
        entries.append((key, path))
    return entries


def parse_public_url(text: str) -> str:
    """http:// or https://, a host, optionally a port and a path; no trailing "/"."""
    scheme = next((s for s in ("http://", "https://") if text.startswith(s)), None)
    plain = all(" " < c < "\x7f" and c not in "?#" and c not in UNSAFE_IN_CONFIG for c in text)
    text = text.rstrip("/")
    host = text[len(scheme):].split("/", 1)[0] if scheme else ""
    if not scheme or not plain or not host or host.startswith(":"):
        raise InputError(f"--public-url expects http://HOST[:PORT][/PATH], not {text}")
    return text


def served_path(root: Path, image_path: bytes):
    """Where below root a request for the image path lands, or None when starsail-server would
    serve no file there: no segment may start with "." and a symbolic link counts only when it
    stays inside the root."""
    segments = [s for s in image_path.split(b"/") if s]
    if not segments or any(s.startswith(b".") for s in segments):
        return None
    candidate = Path(os.fsdecode(os.path.join(os.fsencode(root), *segments)))
    try:
        resolved = candidate.resolve(strict=True)
    except (OSError, RuntimeError, ValueError):
        return None
    if root not in resolved.parents or not resolved.is_file():
        return None
    return candidate


def byte_pattern(byte: int) -> str:
    """One byte of a key, sent as it is or percent-encoded with either letter case."""
    char = chr(byte)
    literal = char if char.isascii() and char.isalnum() else f"\\x{byte:02X}"
    hex_digits = "".join(d if d.isdigit() else f"[{d}{d.lower()}]" for d in f"{byte:02X}")
    return f"(?:{literal}|%{hex_digits})"


def key_forms(key: bytes):
    """The byte forms a key arrives in: as listed, and in code page 936 when that differs
    (starsail-server reads a key that is not UTF-8 as code page 936)."""
    forms = [key]
    try:
        cp936 = key.decode("utf-8").encode("cp936")
        cp936.decode("utf-8")
    except UnicodeEncodeError:
        pass  # not expressible in code page 936
    except UnicodeDecodeError:
        forms.append(cp936)  # not valid UTF-8, so starsail-server tries it as code page 936
    return forms


def map_entry(key: bytes, location: str) -> bytes:
    pattern = "|".join("".join(byte_pattern(b) for b in form) for form in key_forms(key))
    comment = key.decode("utf-8", errors="replace").replace("\n", " ")
    return f'    # {comment}\n    "~^(?:{pattern})$" "{location}";\n'.encode()


def location_of(public_url: str, image_path: bytes, size: int) -> str:
    file_name = image_path.rsplit(b"/", 1)[-1]
    return f"{public_url}/{quote(image_path, safe='/')}?fname={quote(file_name, safe='')}&size={size}"


def sha256_of(file: Path) -> str:
    digest = hashlib.sha256()
    with open(file, "rb") as stream:
        while chunk := stream.read(4 << 20):
            digest.update(chunk)
    return digest.hexdigest()


def sidecar_text(digest: str, file_name: bytes) -> bytes:
    # A name with a backslash or a control character would make sha256sum escape the line.
    plain = all(b >= 0x20 and b != 0x7F and b != ord("\\") for b in file_name)
    return digest.encode() + (b"  " + file_name if plain else b"") + b"\n"


def write_sidecar(image: Path):
    sidecar = image.with_name(image.name + ".sha256")
    if sidecar.exists():
        if sidecar.stat().st_mtime < image.stat().st_mtime:
            warn(f"{sidecar} is older than its image; kept (remove it to have it written again)")
        return
    sidecar.write_bytes(sidecar_text(sha256_of(image), os.fsencode(image.name)))


def warn(message: str):
    print(f"generate.py: warning: {message}", file=sys.stderr)


def render_site(listen: str, server_names: list, root: Path, map_file: Path) -> str:
    values = [("--listen", listen), ("the root", str(root)), ("--map", str(map_file))]
    values += [("--server-name", name) for name in server_names]
    for name, value in values:
        if not value or any(c in UNSAFE_IN_CONFIG or c.isspace() for c in value):
            raise InputError(f"{name} holds a character nginx would read as syntax: {value!r}")
    template = (HERE / "starsail.conf.in").read_text()
    return (template.replace("@LISTEN@", listen).replace("@SERVER_NAME@", " ".join(server_names))
            .replace("@ROOT@", str(root)).replace("@MAP@", str(map_file)))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--keys", required=True, type=Path, help="the keys file (KEY<TAB>IMAGE-PATH a line)")
    parser.add_argument("--root", required=True, type=Path, help="the folder nginx serves")
    parser.add_argument("--public-url", required=True, help="what image addresses begin with, as clients reach the site")
    parser.add_argument("--map", required=True, type=Path, help="where to write the resolver's map entries")
    parser.add_argument("--site", type=Path, help="where to write the site's configuration")
    parser.add_argument("--listen", help="the site's listen address, such as 80 or 127.0.0.1:8080")
    parser.add_argument("--server-name", nargs="+", default=["_"], metavar="NAME",
                        help="the host names clients use (default: _, which only the default server answers)")
    parser.add_argument("--no-sidecars", action="store_true", help="write no IMAGE.sha256 files")
    args = parser.parse_args()
    try:
        if args.site and not args.listen:
            raise InputError("--site needs --listen")
        public_url = parse_public_url(args.public_url)
        if not args.root.is_dir():
            raise InputError(f"root folder not found: {args.root}")
        root = args.root.resolve()
        try:
            keys_data = args.keys.read_bytes()
        except OSError:
            raise InputError(f"cannot read the keys file {args.keys}")
        entries = parse_keys(keys_data, str(args.keys))
        site = render_site(args.listen, args.server_name, root, args.map.resolve()) if args.site else None
    except InputError as error:
        print(f"generate.py: {error}", file=sys.stderr)
        return 2

    lines = [b"# Generated by server/nginx/generate.py from " + os.fsencode(args.keys) + b"; do not edit.\n"]
    images = []
    for key, image_path in entries:
        image = served_path(root, image_path)
        if image is None:
            warn(f'the image of key "{key.decode(errors="replace")}" is missing: {image_path.decode(errors="replace")}')
            continue
        lines.append(map_entry(key, location_of(public_url, image_path, image.stat().st_size)))
        images.append(image)
    args.map.write_bytes(b"".join(lines))
    if site is not None:
        args.site.write_text(site)
    if not args.no_sidecars:
        try:
            for image in images:
                write_sidecar(image)
        except OSError as error:
            print(f"generate.py: cannot write the digest sidecar: {error}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
