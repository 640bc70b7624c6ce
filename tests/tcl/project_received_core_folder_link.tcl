# A received project whose core folder is a symbolic link to the user's own
# copy of that core elsewhere (a core of the same name, its simulation
# files the user's): the core's folder is the project's, reached beneath
# the project folder, and a link there that leads out is not followed. The
# open reads the core where it is, but copies none of the user's files
# into the project's simulation folder, and says so once; nothing of the
# user's changes.
#
# The block-design tool is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CORE_FOLDER_LINK_SESSION "IDE_VEYRUN_ENABLED = 1\n"

proc description {} {
    return [join {
        {<?xml version="1.0"?>}
        {<Component><vendor>brennic.com</vendor><library>cores</library><name>fifo</name><version>1.0</version>}
        {  <vendorExtension><coreType>UserIP</coreType><hdlFormat>VHDL</hdlFormat></vendorExtension>}
        {  <hwModel><views><view><name>rtl</name>}
        {    <fileSetRef>HDL_FILESET</fileSetRef><fileSetRef>ANY_SIMULATION_FILESET</fileSetRef>}
        {  </view></views></hwModel>}
        {  <fileSets>}
        {    <fileSet fileSetId="HDL_FILESET"><file><name>fifo.vhd</name><location>hdl</location></file></fileSet>}
        {    <fileSet fileSetId="ANY_SIMULATION_FILESET">}
        {      <file><name>fifo_init.mem</name><location>sim</location></file>}
        {    </fileSet>}
        {  </fileSets>}
        {</Component>}
    } \n]\n
}
proc simulation_files {} {
    set shown {}
    foreach file [lsort [glob -nocomplain -directory alu/simulation *.mem]] {
        lappend shown "[file tail $file]: [string trim [read_file $file]]"
    }
    puts "  simulation: [join $shown {; }]"
}

puts "--- the user's own core, kept outside any project"
write_file home/ip/fifo/fifo.cxf [description]
write_file home/ip/fifo/hdl/fifo.vhd "entity fifo is end;\narchitecture rtl of fifo is begin end;\n"
write_file home/ip/fifo/sim/fifo_init.mem "the user's own\n"
set home [file normalize home]
set before [snapshot home]

puts "--- the stranger's project, its core in its own folder"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file alu/cores/fifo/fifo.cxf [description]
write_file alu/cores/fifo/hdl/fifo.vhd "entity fifo is end;\narchitecture rtl of fifo is begin end;\n"
write_file alu/cores/fifo/sim/fifo_init.mem "the stranger's\n"
try {import_files -cxf alu/cores/fifo/fifo.cxf}
simulation_files
try {close_project}

puts "--- received: its core folder a link to the user's core, no simulation copy yet"
file delete -force alu/cores/fifo
file link -symbolic alu/cores/fifo $home/ip/fifo
file delete alu/simulation/fifo_init.mem
try {open_project alu/alu.prj}
simulation_files
try {refresh}
simulation_files
try {close_project}
puts "the user's files are as they were: [expr {[snapshot home] eq $before}]"
