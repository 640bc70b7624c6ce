# A Verilog core `name` whose HDL set holds the files `files`: the text of
# its description, as a core tool writes it.
proc core_text {name files} {
    set set ""
    foreach file $files { append set "<file><name>$file</name></file>" }
    return [join [list {<?xml version="1.0"?>} \
        "<Component><vendor>v</vendor><library>l</library><name>$name</name><version>1.0</version>" \
        {<vendorExtension><coreType>UserIP</coreType><hdlFormat>Verilog</hdlFormat></vendorExtension>} \
        {<hwModel><views><view><name>rtl</name><fileSetRef>HDL_FILESET</fileSetRef></view></views></hwModel>} \
        "<fileSets><fileSet fileSetId=\"HDL_FILESET\">$set</fileSet></fileSets></Component>"] \n]\n
}
# A Verilog core `name` whose HDL set holds `name`.v and whose simulation
# set holds the files `files`, given as pairs of a name and its location.
proc simulation_core_text {name files} {
    set set ""
    foreach {file location} $files { append set "<file><name>$file</name><location>$location</location></file>" }
    return [join [list {<?xml version="1.0"?>} \
        "<Component><vendor>v</vendor><library>l</library><name>$name</name><version>1.0</version>" \
        {<vendorExtension><coreType>UserIP</coreType><hdlFormat>Verilog</hdlFormat></vendorExtension>} \
        {<hwModel><views><view><name>rtl</name><fileSetRef>HDL_FILESET</fileSetRef>} \
        {<fileSetRef>ANY_SIMULATION_FILESET</fileSetRef></view></views></hwModel>} \
        "<fileSets><fileSet fileSetId=\"HDL_FILESET\"><file><name>$name.v</name></file></fileSet>" \
        "<fileSet fileSetId=\"ANY_SIMULATION_FILESET\">$set</fileSet></fileSets></Component>"] \n]\n
}
# Writes the core c1 below the current folder (a project's folder), in
# component/work/c1: its c1.v declares c1, which instantiates cell, and its
# cell.v declares cell.
proc write_core_c1 {} {
    write_file component/work/c1/c1.cxf [core_text c1 {cell.v c1.v}]
    write_file component/work/c1/c1.v "module c1(input clk); cell k(.clk(clk)); endmodule\n"
    write_file component/work/c1/cell.v "module cell(input clk); endmodule\n"
}
