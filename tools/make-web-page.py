#!/usr/bin/env python3
"""Makes the web player's one page: web/shell.html with the program (plexida.js, the
WebAssembly inside it) in place of its {{{ SCRIPT }}} line.
   make-web-page.py SHELL.html PROGRAM.js OUT.html"""
import os
import sys


def main():
    shell_path, js_path, out_path = sys.argv[1:4]
    with open(shell_path, encoding="utf-8") as f:
        shell = f.read()
    with open(js_path, encoding="utf-8") as f:
        program = f.read()
    if shell.count("{{{ SCRIPT }}}") != 1:
        sys.exit(f"{shell_path}: expected one {{{{{{ SCRIPT }}}}}} line")
    if "</script" in program.lower():
        sys.exit(f"{js_path}: the program text would end its <script> element early")
    page = shell.replace("{{{ SCRIPT }}}", "<script>\n" + program + "\n</script>")
    temp = out_path + ".tmp"
    with open(temp, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(temp, out_path)


if __name__ == "__main__":
    main()
