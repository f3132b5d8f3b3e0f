#!/usr/bin/env python3
"""The resources of a Windows program (PE32 or PE32+), read from its resource section.

    pe_resources.py PROGRAM            one line per resource: TYPE NAME LANGUAGE SIZE SHA256 HEAD
                                       (HEAD: its first 32 bytes in hex)
    pe_resources.py PROGRAM TYPE NAME  the bytes of that resource on stdout (exit 1: none)

TYPE and NAME are numbers for numbered ones (24 is the manifest, 16 the version, 14 an icon
group, 10 RCDATA) and the text otherwise.
"""
import hashlib
import struct
import sys

RESOURCE_DIRECTORY = 2


class NotAProgram(Exception):
    pass


def resources(data: bytes):
    """Yields (type, name, language, bytes) for every resource."""
    if data[:2] != b"MZ":
        raise NotAProgram("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotAProgram("no PE header")
    sections_count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + {0x10B: 96, 0x20B: 112}[magic]
    rva, size = struct.unpack_from("<II", data, directories + 8 * RESOURCE_DIRECTORY)
    if not rva or not size:
        return
    sections = []
    for i in range(sections_count):
        virtual_size, address, raw_size, raw_at = struct.unpack_from("<IIII", data, optional + optional_size + 40 * i + 8)
        sections.append((address, max(virtual_size, raw_size), raw_at))

    def file_offset(address_wanted):
        for address, length, raw_at in sections:
            if address <= address_wanted < address + length:
                return address_wanted - address + raw_at
        raise NotAProgram(f"address {address_wanted:#x} is in no section")

    base = file_offset(rva)

    def label(field):
        if not field & 0x80000000:
            return field
        at = base + (field & 0x7FFFFFFF)
        length = struct.unpack_from("<H", data, at)[0]
        return data[at + 2:at + 2 + 2 * length].decode("utf-16-le")

    def entries(at):
        named, numbered = struct.unpack_from("<HH", data, base + at + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + at + 16 + 8 * i)
            yield label(name), target

    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for language, leaf in entries(languages & 0x7FFFFFFF):
                data_rva, data_size = struct.unpack_from("<II", data, base + leaf)
                at = file_offset(data_rva)
                yield kind, name, language, data[at:at + data_size]


def main(argv):
    if len(argv) not in (2, 4):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        found = list(resources(open(argv[1], "rb").read()))
    except (OSError, NotAProgram, KeyError, struct.error) as error:
        print(f"pe_resources.py: {argv[1]}: {error}", file=sys.stderr)
        return 2
    if len(argv) == 2:
        for kind, name, language, payload in found:
            print(kind, name, language, len(payload), hashlib.sha256(payload).hexdigest(), payload[:32].hex() or "-")
        return 0
    for kind, name, _, payload in found:
        if str(kind) == argv[2] and str(name) == argv[3]:
            sys.stdout.buffer.write(payload)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
