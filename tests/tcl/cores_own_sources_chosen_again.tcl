# A core's own sources stay the core's when the core is read again. The
# project's own copy of the core's c1.v defines the unit c1 too; the user
# chooses that copy as c1's definition, then the core again: the core's
# c1.v and cell.v come back as files of the core, without a word about
# files the project would hold, and a round trip keeps it so.
#
# Cores are a setting of the user's options file, read when the shell
# starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
source [file join [file dirname [info script]] lib core_text.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"

write_file src/top.v "module top(input clk); c1 u(.clk(clk)); endmodule\n"
write_file src/c1.v "module c1(input clk); endmodule\n"
new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100
cd alu
try {import_files -hdl_source {../src/top.v}}
write_core_c1
try {import_files -cxf component/work/c1/c1.cxf}
puts "--- the project's own copy of c1.v defines c1 too"
try {import_files -hdl_source {../src/c1.v}}
show_members alu.prj
puts "--- the copy is chosen as c1's definition"
try {use_source_file -file hdl/c1.v -module c1}
show_design_and_chosen
puts "--- the core again: its c1.v and cell.v are its own"
try {use_source_file -file component/work/c1/c1.cxf -module c1}
show_members alu.prj
show_design_and_chosen
design_and_open
show_members alu.prj
try {close_project}
