# Verilog tells TOP from top: two units whose names differ only in letter
# case stand in one library, each defined by its own file. use_source_file
# with a unit named with its library ("unit::library") takes the file that
# defines it, the file that orders second as well as the first; a file that
# defines no unit of the name is refused.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file src/a.v "module TOP(input x); endmodule\n"
write_file src/b.v "module top(input x); endmodule\n"
write_file src/d.v "module d(input x); endmodule\n"
try {new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/a.v ../src/b.v ../src/d.v}}
show_design_and_chosen

puts "--- each file is taken for the unit it defines, named with its library"
try {use_source_file -file hdl/b.v -module top::work}
try {use_source_file -file hdl/a.v -module TOP::work}
show_design_and_chosen
puts "--- a file that defines no unit of the name is refused"
try {use_source_file -file hdl/d.v -module top::work}
round_trip
try {close_project}
