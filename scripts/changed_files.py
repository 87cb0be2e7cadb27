"""What a change touches, for the checks that read only touched files (check-tidy,
check-function-size): the product roots, and the files changed between the merge base of HEAD
and its upstream branch and the working tree."""
import subprocess

PRODUCT_ROOTS = ("app/", "ui_kit/", "fit/", "interpreter/", "agent_core/")


def git(*arguments):
    result = subprocess.run(["git", *arguments], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def touched_files():
    """The files the change touches, or None with the reason nothing is compared."""
    upstream = git("rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{upstream}")
    if not upstream:
        return None, "the branch has no upstream"
    base = git("merge-base", "HEAD", "@{upstream}")
    if not base:
        return None, f"HEAD and {upstream} have no merge base"
    names = git("diff", "--name-only", "--diff-filter=ACMR", base)
    return (names.splitlines() if names else []), f"since the merge base with {upstream}"
