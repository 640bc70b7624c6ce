# An archive of a few kilobytes can unpack sparse files of gigabytes. A
# source, a project file, a workspace file or a core description larger
# than any real one is refused by its size before a byte of it is read: the
# user learns its name, its size and the limit, and the rest of the project
# opens. A project file that is no file at all (a folder, a named pipe, a
# socket) is said to be what it is.
#
# The block-design tool (and so the core workspace) is a setting of the
# user's options file, read when the shell starts: the session runs in a
# shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"

# A file of `size` bytes that begins with `text`, the rest a hole.
proc sparse {name size text} {
    write_file $name $text
    set f [open $name r+]
    chan truncate $f $size
    close $f
}
proc members {} {
    set out {}
    foreach line [split [read_file alu/alu.prj] \n] {
        if {[regexp {^VALUE "<project>/([^,]+),} $line -> name]} { lappend out $name }
    }
    return [join $out {, }]
}

puts "--- the sender's project"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file src/top.vhd "entity top is end;\narchitecture rtl of top is begin end;\n"
write_file src/big.vhd "entity wide is end;\n"
try {import_files -hdl_source {src/top.vhd src/big.vhd}}
try {close_project}

puts "--- a source of 2 GiB"
sparse alu/hdl/big.vhd 2147483648 "entity wide is end;\n"
try {open_project alu/alu.prj}
puts [dump_all_modules -tree true]
try {save_project}
puts "  members: [members]"
puts "imported again, it is refused the same way:"
sparse src/huge.vhd 100000000 "entity huge is end;\n"
try {import_files -hdl_source src/huge.vhd}
puts "  copied into the project: [file exists alu/hdl/huge.vhd]"
try {close_project}
write_file alu/hdl/big.vhd "entity wide is end;\n"

puts "--- a workspace file of 8 MiB"
set workspace [read_file alu/kiltora/kiltora.aws]
sparse alu/kiltora/kiltora.aws 8388608 $workspace
try {open_project alu/alu.prj}
puts "  the workspace file is left as it was: [expr {[file size alu/kiltora/kiltora.aws] == 8388608}]"
try {close_project}
write_file alu/kiltora/kiltora.aws $workspace

puts "--- a core description of 40 MiB"
try {open_project alu/alu.prj}
sparse lib/fat/fat.cxf 41943040 "<?xml version=\"1.0\"?>\n<Component><name>fat</name></Component>\n"
try {import_files -cxf lib/fat/fat.cxf}
puts [dump_components]
try {close_project}

puts "--- a project file of 1 GiB"
sparse big/big.prj 1073741824 "KEY SOLVATO \"8.4\"\n"
try {open_project big/big.prj}

puts "--- project files that are no files"
file mkdir odd/folder.prj
exec mkfifo odd/pipe.prj
exec python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('odd/socket.prj')"
foreach name {folder pipe socket} {
    try {open_project odd/$name.prj}
}
puts "--- and the project that is one opens as it was"
try {open_project alu/alu.prj}
puts [dump_all_modules -tree true]
try {close_project}
