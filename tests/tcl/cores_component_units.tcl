# A core's component and the units of its sources. The source that declares
# the core's own unit stands for the core: a unit that another source of
# the core declares and the project's own file declares too is that
# source's, not the core's, and the choice of its definition names the
# source; the core description, which declares only the core's unit, is
# refused as the definition of another. A VHDL package that declares a
# core's component and goes hands the component to the package that still
# declares it, or to none.
#
# Cores are a setting of the user's options file, read when the shell
# starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
source [file join [file dirname [info script]] lib core_text.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"
# The package the core workspace's file vhd/kiltora/kiltora.aws records
# for the component `name` ("" for none).
proc recorded_package {name} {
    regexp "<component \[^>\]* name=\"$name\" \[^>\]*package=\"(\[^\"\]*)\"" [read_file vhd/kiltora/kiltora.aws] -> package
    puts "  $name is declared in package {$package}"
}

write_file src/top.v "module top(input clk); c1 u(.clk(clk)); endmodule\n"
write_file src/cell.v "module cell(input clk); endmodule\n"
new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100
cd alu
try {import_files -hdl_source {../src/top.v}}

puts "--- the core c1: its c1.v declares c1, its cell.v the unit cell"
write_core_c1
try {import_files -cxf component/work/c1/c1.cxf}
puts "--- the project's own cell.v declares cell too: the core's source keeps it"
try {import_files -hdl_source {../src/cell.v}}
show_design_and_chosen

puts "--- the description is no definition of cell; the project's own file is"
try {use_source_file -file component/work/c1/c1.cxf -module cell}
try {use_source_file -file hdl/cell.v -module cell}
show_design_and_chosen
puts "--- and back to the core's source, which a round trip keeps"
try {use_source_file -file component/work/c1/cell.v -module cell}
design_and_open
show_design_and_chosen
try {close_project}
cd ..

puts "--- a VHDL project: packages p1 and p2 declare the core's component ram"
write_file vsrc/ram.vhd "entity ram is port (x : in bit); end;\narchitecture rtl of ram is begin end;\n"
write_file vsrc/p1.vhd "package p1 is\n  component ram port (x : in bit); end component;\nend package;\n"
write_file vsrc/p2.vhd "package p2 is\n  component ram port (x : in bit); end component;\nend package;\n"
write_file vsrc/ram.cxf [string map {Verilog VHDL} [core_text ram {ram.vhd}]]
new_project -location vhd -name vhd -hdl VHDL -family ZX3 -die zx3_10 -package tq100
try {import_files -cxf vsrc/ram.cxf}
try {import_files -hdl_source {vsrc/p1.vhd vsrc/p2.vhd}}
recorded_package ram
puts "--- p1 goes: ram's component is p2's"
try {delete_files -file vhd/hdl/p1.vhd}
recorded_package ram
puts "--- p2 goes: it is no package's"
try {delete_files -file vhd/hdl/p2.vhd}
recorded_package ram
try {close_project}
