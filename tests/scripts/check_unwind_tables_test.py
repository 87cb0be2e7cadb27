#!/usr/bin/env python3
"""scripts/check-unwind-tables: a search table whose entry for a function holds a zero-length
FDE fails with the file and the address; a table that holds the function's own FDE passes, and
so does a zero-length FDE where no code starts. The files are small ELF files made here with
only the two unwind sections, laid out as a linker lays them out."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-unwind-tables")

HEADER_ADDRESS = 0x1000
FRAME_ADDRESS = 0x2000
PCREL_SDATA4 = 0x1B
DATAREL_SDATA4 = 0x3B
UDATA4 = 0x03


def padded(record):
    """A CIE or FDE body with its length in front, padded to four bytes."""
    while (len(record) + 4) % 4:
        record += b"\0"
    return struct.pack("<I", len(record)) + record


def eh_frame(fdes):
    """The .eh_frame bytes for FDEs given as (pc_begin, pc_range), and each FDE's address."""
    cie = padded(struct.pack("<I", 0) + b"\x01zR\0" + b"\x01\x78\x10" + b"\x01"
                 + bytes([PCREL_SDATA4]))
    data = bytearray(cie)
    addresses = []
    for pc_begin, pc_range in fdes:
        start = len(data)
        cie_pointer = start + 4  # measured back to the CIE at offset 0
        begin_field = FRAME_ADDRESS + start + 8
        body = struct.pack("<Iii", cie_pointer, pc_begin - begin_field, pc_range) + b"\0"
        data += padded(body)
        addresses.append(FRAME_ADDRESS + start)
    data += struct.pack("<I", 0)
    return bytes(data), addresses


def eh_frame_hdr(entries):
    """The search table for (initial location, FDE address) entries, sorted by location."""
    data = bytearray(bytes([1, PCREL_SDATA4, UDATA4, DATAREL_SDATA4]))
    data += struct.pack("<i", FRAME_ADDRESS - (HEADER_ADDRESS + 4))
    data += struct.pack("<I", len(entries))
    for location, fde in sorted(entries):
        data += struct.pack("<ii", location - HEADER_ADDRESS, fde - HEADER_ADDRESS)
    return bytes(data)


def elf(header, frame):
    """An ELF64 file with the sections .eh_frame_hdr, .eh_frame and .shstrtab."""
    names = b"\0.eh_frame_hdr\0.eh_frame\0.shstrtab\0"
    body = bytearray(b"\0" * 64)
    offsets = {}
    for name, content in ((".eh_frame_hdr", header), (".eh_frame", frame), (".shstrtab", names)):
        while len(body) % 8:
            body.append(0)
        offsets[name] = len(body)
        body += content
    while len(body) % 8:
        body.append(0)
    section_headers = len(body)

    def section(name_offset, kind, address, name, size):
        return struct.pack("<IIQQQQIIQQ", name_offset, kind, 0, address, offsets[name], size,
                           0, 0, 1, 0)

    body += b"\0" * 64
    body += section(1, 1, HEADER_ADDRESS, ".eh_frame_hdr", len(header))
    body += section(15, 1, FRAME_ADDRESS, ".eh_frame", len(frame))
    body += section(25, 3, 0, ".shstrtab", len(names))
    identification = b"\x7fELF" + bytes([2, 1, 1]) + b"\0" * 9
    header_fields = struct.pack("<HHIQQQIHHHHHH", 3, 62, 1, 0, 0, section_headers, 0, 64, 0, 0,
                                64, 4, 3)
    body[:64] = identification + header_fields
    return bytes(body)


class CheckUnwindTablesTest(unittest.TestCase):
    def check(self, fdes, table_picks):
        """Runs the checker over a file of the given FDEs whose search table holds, for each
        start address, the FDE of the given index."""
        frame, addresses = eh_frame(fdes)
        header = eh_frame_hdr([(fdes[index][0], addresses[index]) for index in table_picks])
        folder = tempfile.mkdtemp()
        path = os.path.join(folder, "program")
        with open(path, "wb") as f:
            f.write(elf(header, frame))
        os.chmod(path, 0o755)
        return subprocess.run([sys.executable, CHECKER, folder], capture_output=True, text=True)

    def test_a_zero_length_entry_over_real_code_fails(self):
        # The cold part of one function and an empty one's zero-length FDE start at 0x5000.
        result = self.check([(0x4000, 0x80), (0x5000, 0x40), (0x5000, 0)], [0, 2])
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("program: 0x5000", result.stdout)

    def test_the_real_entry_passes(self):
        result = self.check([(0x4000, 0x80), (0x5000, 0x40), (0x5000, 0)], [0, 1])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_zero_length_entry_where_no_code_starts_passes(self):
        result = self.check([(0x4000, 0x80), (0x6000, 0)], [0, 1])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_no_linked_file_is_an_error(self):
        result = subprocess.run([sys.executable, CHECKER, tempfile.mkdtemp()],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)

    def test_a_missing_path_is_an_error_beside_a_good_file(self):
        good = self.check([(0x4000, 0x80)], [0])
        self.assertEqual(good.returncode, 0, good.stdout + good.stderr)
        folder = tempfile.mkdtemp()
        missing = os.path.join(folder, "not-built")
        result = subprocess.run([sys.executable, CHECKER, folder, missing],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2, result.stdout)
        self.assertIn("not-built: no such file or folder", result.stderr)


if __name__ == "__main__":
    unittest.main()
