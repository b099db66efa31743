"""Executes a notebook in its own folder, every cell in order; fails when a cell fails."""

import os
import sys

import nbclient
import nbformat


def main(path: str) -> None:
    notebook = nbformat.read(path, as_version=4)
    folder = os.path.dirname(os.path.abspath(path))
    client = nbclient.NotebookClient(notebook, timeout=600, kernel_name="python3",
                                     resources={"metadata": {"path": folder}})
    client.execute()
    print(f"{path}: {len(notebook.cells)} cells executed")


if __name__ == "__main__":
    main(sys.argv[1])
