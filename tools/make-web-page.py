#!/usr/bin/env python3
"""Makes the web player's one page: web/shell.html with the program (plexida.js) in place of its
{{{ SCRIPT }}} line and the WebAssembly (plexida.wasm, gzip-compressed, in base64) in place of
{{{ WASM }}}.
   make-web-page.py SHELL.html PROGRAM.js PROGRAM.wasm OUT.html"""
import base64
import gzip
import os
import sys


def main():
    shell_path, js_path, wasm_path, out_path = sys.argv[1:5]
    with open(shell_path, encoding="utf-8") as f:
        shell = f.read()
    with open(js_path, encoding="utf-8") as f:
        program = f.read()
    with open(wasm_path, "rb") as f:
        wasm = f.read()
    for mark in ("{{{ SCRIPT }}}", "{{{ WASM }}}"):
        if shell.count(mark) != 1:
            sys.exit(f"{shell_path}: expected one {mark} mark")
    if "</script" in program.lower():
        sys.exit(f"{js_path}: the program text would end its <script> element early")
    if wasm[:4] != b"\0asm":
        sys.exit(f"{wasm_path}: not a WebAssembly module")
    packed = gzip.compress(wasm, compresslevel=9, mtime=0)
    page = shell.replace("{{{ WASM }}}", base64.b64encode(packed).decode("ascii"))
    page = page.replace("{{{ SCRIPT }}}", "<script>\n" + program + "\n</script>")
    temp = out_path + ".tmp"
    with open(temp, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(temp, out_path)


if __name__ == "__main__":
    main()
