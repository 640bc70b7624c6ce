# delete_files -from_disk in a project received from someone else deletes
# only inside the real project folder. A member that a folder link of the
# project takes into a folder of the user's, a file the core workspace
# records by a path outside the project, and a programming project's folder
# that is no folder of its own stay on disk, and the user is told; the
# members leave the project all the same. A programming project in a
# folder of its own inside the project takes that folder with it.
#
# The block-design tool is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"

proc members {} {
    save_project
    set out {}
    foreach line [split [read_file alu/alu.prj] \n] {
        if {[regexp {^VALUE "<project>/([^,]+),} $line -> name]} { lappend out $name }
    }
    puts "  members: [join $out {, }]"
}
proc on_disk {args} {
    set out {}
    foreach name $args { lappend out "$name [expr {[file exists $name] ? {stays} : {gone}}]" }
    puts "  [join $out {; }]"
}
proc add_members {names} {
    set list "LIST FileManager\n"
    foreach name $names { append list "VALUE \"<project>/$name\"\nENDFILE\n" }
    write_file alu/alu.prj [string map [list "LIST FileManager\n" $list] [read_file alu/alu.prj]]
}

write_file home/shared/ip/fir.vhd "entity fir is end;\narchitecture rtl of fir is begin end;\n"
write_file home/progs/board.pro "the user's programming project\n"
write_file home/progs/notes.txt "the user's notes\n"
write_file home/important.ixf "the user's own file\n"
write_file lib/ram/ram.cxf [join {
    {<?xml version="1.0"?>}
    {<Component><vendor>brennic.com</vendor><library>cores</library><name>ram</name><version>1.0</version>}
    {  <vendorExtension><coreType>UserIP</coreType><hdlFormat>VHDL</hdlFormat></vendorExtension>}
    {  <hwModel><views><view><name>rtl</name><fileSetRef>HDL_FILESET</fileSetRef></view></views></hwModel>}
    {  <fileSets><fileSet fileSetId="HDL_FILESET"><file><name>ram.vhd</name><location>hdl</location></file></fileSet></fileSets>}
    {</Component>}
} \n]\n
write_file lib/ram/hdl/ram.vhd "entity ram is end;\narchitecture rtl of ram is begin end;\n"
write_file src/top.vhd "entity top is end;\narchitecture rtl of top is begin end;\n"
set home [file normalize home]
set before [snapshot home]
set library [snapshot lib]

puts "--- the sender's project: a core of a library outside it, sources, programming projects"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source src/top.vhd}
try {import_files -cxf lib/ram/ram.cxf}
try {close_project}
file link -symbolic alu/hdl/ip $home/shared/ip
file link -symbolic alu/boards $home/progs
write_file alu/hdl/alu.pro "a programming project among the sources\n"
write_file alu/prog/alu2.pro "a programming project in a folder of its own\n"
write_file alu/prog/alu2.log "its log\n"
add_members {hdl/ip/fir.vhd,hdl hdl/alu.pro,pro boards/board.pro,pro prog/alu2.pro,pro}
# The workspace file names the core's generated file by a path of the user's.
set aws [read_file alu/kiltora/kiltora.aws]
write_file alu/kiltora/kiltora.aws [regsub {ixf="[^"]*"} $aws "ixf=\"$home/important.ixf\""]
try {open_project alu/alu.prj}
members

puts "--- a source a folder link of the project takes into the user's folder"
try {delete_files -file alu/hdl/ip/fir.vhd -from_disk}
on_disk home/shared/ip/fir.vhd

puts "--- programming projects: among the sources, through a folder link, in a folder of their own"
try {delete_files -file alu/hdl/alu.pro -file alu/boards/board.pro -file alu/prog/alu2.pro -from_disk}
on_disk alu/hdl/alu.pro alu/hdl/top.vhd alu/hdl home/progs/board.pro home/progs/notes.txt alu/prog
members

puts "--- a core whose files the workspace records outside the project"
try {delete_files -file lib/ram/ram.cxf -from_disk}
on_disk lib/ram/ram.cxf home/important.ixf
puts [dump_components]
members
try {close_project}

puts "the user's files are as they were: [expr {[snapshot home] eq $before && [snapshot lib] eq $library}]"
