# A block brought into a project that makes blocks of its own (the project
# setting block_mode, "Enable Pallador Block creation"): import_files asks
# whether block creation should go off, and a yes turns it off, as
# project_settings -block_mode false would, the project to be saved. A
# core of another kind is imported without the question, and nothing is
# asked while block creation is off.
#
# The block-design tool is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"
# A Verilog core `name` of the kind `kind` whose HDL set holds `name`.v.
proc core {name kind} {
    write_file lib/$name/hdl/$name.v "module ${name}(input clk, output q); assign q = clk; endmodule\n"
    write_file lib/$name/$name.cxf [join [list {<?xml version="1.0"?>} \
        "<Component><vendor>v</vendor><library>l</library><name>$name</name><version>1.0</version>" \
        "<vendorExtension><coreType>$kind</coreType><hdlFormat>Verilog</hdlFormat></vendorExtension>" \
        {<hwModel><views><view><name>rtl</name><fileSetRef>HDL_FILESET</fileSetRef></view></views></hwModel>} \
        "<fileSets><fileSet fileSetId=\"HDL_FILESET\"><file><name>$name.v</name><location>hdl</location></file></fileSet></fileSets></Component>"] \n]\n
}
# The project's block mode as its file keeps it.
proc block_mode {} {
    save_project
    foreach line [split [read_file alu/alu.prj] \n] {
        if {[string match NoIOMode=* $line]} { puts "  $line" }
    }
}
core ram UserIP
core blk Block
core blk2 Block

try {new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
try {project_settings -block_mode true}
block_mode

puts "--- a user core: no question, block creation stays on"
try {import_files -cxf lib/ram/ram.cxf}
block_mode

puts "--- a block: the question, answered yes, turns block creation off"
try {import_files -cxf lib/blk/blk.cxf}
block_mode
puts [dump_components]

puts "--- another block while block creation is off: nothing is asked"
try {import_files -cxf lib/blk2/blk2.cxf}
block_mode
try {close_project}
