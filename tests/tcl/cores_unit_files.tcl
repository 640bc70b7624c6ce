# The unit a core's description defines takes the core's files as the core
# comes in: the files associated with it (a simulation file, a
# bus-functional model, the SDC file reserved for synthesis), that SDC file
# as its synthesis constraint and the test bench on its stimulus list. So
# it is when a source instantiated the unit before the core came, and a
# file the description gains is the unit's after a refresh. The project
# file says so at once, and says the same once opened again.
#
# Cores are a setting of the user's options file, read when the shell
# starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"
# The file lists of the unit `name` of "work" in the saved project file,
# up to the states of its views.
proc show_unit {name} {
    save_project
    set inside 0
    foreach line [split [read_file alu/alu.prj] \n] {
        if {$line eq "LIST \"${name}::work\""} { set inside 1 } elseif {!$inside} continue
        if {$line eq "LIST ProjectState5.1"} return
        puts "  $line"
    }
    puts "  (no block for $name)"
}
# The description of the core ram, its set of bus-functional models
# holding `models`.
proc ram_description {models} {
    set files ""
    foreach file $models { append files "<file><name>$file</name><location>sim</location></file>" }
    write_file lib/ram/ram.cxf [join [list \
        {<?xml version="1.0"?>} \
        {<Component><vendor>brennic.com</vendor><library>cores</library><name>ram</name><version>1.2</version>} \
        {<vendorExtension><coreType>UserIP</coreType><hdlFormat>Verilog</hdlFormat></vendorExtension>} \
        {<hwModel><views><view><name>rtl</name>} \
        {<fileSetRef>HDL_FILESET</fileSetRef><fileSetRef>OTHER_SYNTHESIS_FILESET</fileSetRef>} \
        {<fileSetRef>ANY_SIMULATION_FILESET</fileSetRef><fileSetRef>ANY_HDL_SIMULATION_FILESET</fileSetRef>} \
        {<fileSetRef>STIMULUS_FILESET</fileSetRef>} \
        {</view></views></hwModel><fileSets>} \
        {<fileSet fileSetId="HDL_FILESET"><file><name>ram.v</name></file></fileSet>} \
        {<fileSet fileSetId="OTHER_SYNTHESIS_FILESET">} \
        {<file><name>ram.sdc</name><location>syn</location><userFileType>SDC</userFileType></file></fileSet>} \
        {<fileSet fileSetId="ANY_SIMULATION_FILESET"><file><name>ram_init.mem</name><location>sim</location></file></fileSet>} \
        "<fileSet fileSetId=\"ANY_HDL_SIMULATION_FILESET\">$files</fileSet>" \
        {<fileSet fileSetId="STIMULUS_FILESET"><file><name>ram_tb.v</name><location>sim</location></file></fileSet>} \
        {</fileSets></Component>}] \n]\n
}

ram_description ram_bfm.v
write_file lib/ram/ram.v "module ram(input clk, output q); assign q = clk; endmodule\n"
write_file lib/ram/syn/ram.sdc "create_clock -period 10 clk\n"
write_file lib/ram/sim/ram_init.mem "00\n"
write_file lib/ram/sim/ram_bfm.v "module ram_bfm; endmodule\n"
write_file lib/ram/sim/ram_bfm2.v "module ram_bfm2; endmodule\n"
write_file lib/ram/sim/ram_tb.v "module ram_tb; ram u(); endmodule\n"
write_file top.v "module top(input clk, output q); ram u(.clk(clk), .q(q)); endmodule\n"

new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100
puts "--- top instantiates ram, which no file defines yet"
try {import_files -hdl_source top.v}
show_unit ram
puts "--- the core comes in: its unit takes the core's files"
try {import_files -cxf lib/ram/ram.cxf}
show_unit ram
puts "--- the description gains a second model: after a refresh it is the unit's too"
ram_description {ram_bfm.v ram_bfm2.v}
try {refresh}
show_unit ram
puts "--- opened again, the project holds the same"
round_trip alu/alu.prj
