# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build/win64
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform")
subdirs("payload")
subdirs("engine")
subdirs("tools")
subdirs("tests")
