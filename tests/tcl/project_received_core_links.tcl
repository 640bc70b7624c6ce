# A core that comes with a received project may name files only inside its
# own folder. A symbolic link in that folder that leads out of it is
# judged by where it leads: the file it leads to (the user's keys, say) is
# not taken, and its copy does not come into the simulation folder (the
# shell names each such file); the core's own files do.
#
# The block-design tool is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"

write_file home/.ssh/id "the user's key\n"
set home [file normalize home]

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file alu/cores/fifo/fifo.cxf [join {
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
    {      <file><name>key.mem</name><location>sim</location></file>}
    {      <file><name>id</name><location>ssh</location></file>}
    {    </fileSet>}
    {  </fileSets>}
    {</Component>}
} \n]\n
write_file alu/cores/fifo/hdl/fifo.vhd "entity fifo is end;\narchitecture rtl of fifo is begin end;\n"
write_file alu/cores/fifo/sim/fifo_init.mem "00\n01\n"
file link -symbolic alu/cores/fifo/sim/key.mem $home/.ssh/id
file link -symbolic alu/cores/fifo/ssh $home/.ssh
try {import_files -cxf alu/cores/fifo/fifo.cxf}
puts "  simulation: [lsort [glob -nocomplain -tails -directory alu/simulation *.mem id]]"
puts [dump_all_modules]
try {close_project}
