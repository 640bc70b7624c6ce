# Files of a received project that are also files outside it. A member
# that is a link to a file under /proc, which says it holds nothing and
# gives gigabytes (/proc/self/pagemap), is read no further than a source
# may hold: the open, a refresh and the close each end at once. A core's
# file that is a hard link of the user's own file is that very file: when
# the core comes in read-only, its mode (the user's file's) stays as it
# was, while the core's file of one name is made read-only.
#
# Cores and read-only imports are settings of the user's options file,
# read when the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options SHARED_SESSION "IDE_VEYRUN_ENABLED = 1\nIDE_SOC_IMPORT_FILES_IN_READONLY = 1\n"

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file src/top.vhd "entity top is end;\narchitecture a of top is begin u : entity work.leaf; end;\n"
write_file src/leaf.vhd "entity leaf is end;\n"
try {import_files -hdl_source {src/top.vhd src/leaf.vhd}}
try {close_project}

puts "--- a member that is a link to /proc/self/pagemap"
file delete alu/hdl/leaf.vhd
file link -symbolic alu/hdl/leaf.vhd /proc/self/pagemap
try {open_project alu/alu.prj}
puts [dump_all_modules -tree true]
try {refresh}
try {close_project}
puts "the link is left as it was: [file readlink alu/hdl/leaf.vhd]"

puts "--- a core's file that is a hard link of the user's own file"
write_file home/.bashrc "the user's own\n"
file attributes home/.bashrc -permissions 0644
write_file alu/cores/ram/ram.cxf [join {
    {<?xml version="1.0"?>}
    {<Component><vendor>v</vendor><library>l</library><name>ram</name><version>1.0</version>}
    {<vendorExtension><coreType>UserIP</coreType><hdlFormat>VHDL</hdlFormat></vendorExtension>}
    {<hwModel><views><view><name>rtl</name><fileSetRef>HDL_FILESET</fileSetRef></view></views></hwModel>}
    {<fileSets><fileSet fileSetId="HDL_FILESET"><file><name>ram_impl.vhd</name></file>}
    {<file><name>ram_own.vhd</name></file></fileSet></fileSets></Component>}
} \n]\n
write_file alu/cores/ram/ram_own.vhd "entity ram_own is end;\n"
exec ln home/.bashrc alu/cores/ram/ram_impl.vhd
try {open_project alu/alu.prj}
try {import_files -cxf alu/cores/ram/ram.cxf}
try {close_project}
puts "the user's file: [file attributes home/.bashrc -permissions], holds: [string trim [read_file home/.bashrc]]"
puts "the core's file of one name: [file attributes alu/cores/ram/ram_own.vhd -permissions]"
