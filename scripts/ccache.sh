# Sourced by the build scripts: the compiler cache is kept outside the clone (ccache's own folder under
# the user's cache directory), between runs and between clones of the project on the same machine.
# Paths inside the clone are hashed relative to it, so another clone in another folder finds the same
# objects; the precompiled headers need the two sloppiness settings to be cached at all.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
