"""The thirteen ending pictures and the cover."""
from bg_lib import *
from bg_parts import *
ENDINGS = {}
