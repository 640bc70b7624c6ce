# A received project may hold device nodes and named pipes at the names of
# the files the shell writes on its own account (a project unpacked with
# its nodes): a node stands for a disk, memory or a terminal outside the
# project, and a pipe for whoever reads it. The shell sends nothing through
# either: it names the file it cannot write, leaves the node as it is and
# goes on. A pipe that a dump is told to write to, a path the user named,
# still takes the dump.
source [file join [file dirname [info script]] lib scenario.tcl]

# A reader at the far end of the pipe `name`, which the shell's writes
# would reach.
proc listen {name} {
    exec mkfifo $name
    return [open $name {RDONLY NONBLOCK}]
}
proc heard {reader} {
    set text [read $reader]
    close $reader
    return [expr {$text eq "" ? "nothing" : "[string length $text] bytes"}]
}

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file src/top.vhd "entity top is end;\narchitecture a of top is begin end;\n"
write_file src/pins.pdc "set_io a 1\n"
try {import_files -hdl_source src/top.vhd}
try {import_files -pdc src/pins.pdc}
try {close_project}

puts "--- the schematic editor's list of the project is a pipe at the open"
file delete alu/viewdraw/vf/project.lst
set reader [listen alu/viewdraw/vf/project.lst]
try {open_project alu/alu.prj}
puts "place and route's list of constraint files for top is a pipe too"
set second [listen alu/pallador/impl1/top.ide_pld]
try {set_root top}
try {organize_constraints -tool pallador -module top -file <project>/constraint/pins.pdc -mode add}
try {close_project}
puts "the far end of the project list's pipe heard [heard $reader], of the constraint list's [heard $second]"
puts "they stay: [file type alu/viewdraw/vf/project.lst], [file type alu/pallador/impl1/top.ide_pld]"

puts "--- a dump to a pipe the user names"
try {open_project alu/alu.prj}
set reader [listen dump.pipe]
try {dump_all_modules -file dump.pipe}
puts "the user's pipe heard [heard $reader]"
try {close_project -save false}
