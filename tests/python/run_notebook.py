"""Executes a notebook in its own folder, every cell in order; fails when a cell fails, or when
what it prints quotes a figure that is not a number (nan, inf) or states no design life."""

import os
import re
import sys

import nbclient
import nbformat


def printed(notebook) -> str:
    """Everything the notebook's cells printed."""
    return "".join(output.get("text", "") for cell in notebook.cells
                   for output in cell.get("outputs", []) if output.get("output_type") == "stream")


def main(path: str) -> None:
    notebook = nbformat.read(path, as_version=4)
    folder = os.path.dirname(os.path.abspath(path))
    client = nbclient.NotebookClient(notebook, timeout=600, kernel_name="python3",
                                     resources={"metadata": {"path": folder}})
    client.execute()
    text = printed(notebook)
    not_a_number = re.findall(r".*\b(?:nan|inf)\b.*", text, flags=re.IGNORECASE)
    if not_a_number:
        sys.exit(f"{path} prints figures that are not numbers:\n" + "\n".join(not_a_number))
    # The sentence to quote names a design life, or says why there is none.
    if not re.search(r"of pieces survive \d[\d.e+]* cycles, with \d+ % confidence|"
                     r"no design life is quoted: \w", text):
        sys.exit(f"{path} prints no design life to quote:\n{text}")
    print(f"{path}: {len(notebook.cells)} cells executed")


if __name__ == "__main__":
    main(sys.argv[1])
