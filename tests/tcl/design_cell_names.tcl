# Units named as cells of the device maker's library (here AND2, from the
# library the suite's VERILOGLIB setting names) are no units of the design:
# a VHDL entity or a Verilog module declared under such a name is refused,
# and so is what its body holds: its architecture leaves no placeholder of
# the cell, and the units it instantiates are no sub-blocks of anything. A
# component of the cell in a package, and an instance of the cell, make no
# unit either. A refresh and an open give the same design.
#
# The cell library is a setting of the user's options file, read when the
# shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
if {![info exists env(CELL_NAMES_SESSION)]} {
    write_file suite/cells.v "module AND2 (input A, B, output O); endmodule\nmodule INV (input A, output O); endmodule\n"
}
with_options CELL_NAMES_SESSION "VERILOGLIB = [pwd]/suite/cells.v\n"

proc units {} { puts "  units: [lsort [lsearch -all -inline -not [split [string trim [dump_all_modules]] \n] Library:*]]" }

write_file src/and2.vhd "entity and2 is port (a, b : in bit; o : out bit); end entity and2;\narchitecture rtl of and2 is\nbegin\n  u : entity work.leaf port map (a);\nend;\n"
write_file src/and2_other.vhd "architecture other of AND2 is\nbegin\n  v : entity work.spare port map (a);\nend;\n"
write_file src/gates.vhd "package gates is\n  component and2 port (a, b : in bit; o : out bit); end component and2;\n  component leaf port (a : in bit); end component;\nend package;\n"
set top ""
append top "use work.gates.all;\nentity top is port (a : in bit); end;\narchitecture rtl of top is\n  signal o : bit;\n"
append top "begin\n  g : and2 port map (a, a, o);\n  l : leaf port map (a);\nend;\n"
write_file src/top.vhd $top
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/spare.vhd [vhdl_unit spare ""]

puts "--- the cell's entity and its architectures, a package with a component of it, a unit using it"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/and2_other.vhd ../src/and2.vhd ../src/gates.vhd ../src/top.vhd ../src/leaf.vhd ../src/spare.vhd}}
show_design
units
puts "--- refreshed"
try {refresh}
show_design
units
puts "--- opened again"
try {close_project}
try {open_project alu.prj}
show_design
units
try {close_project}

puts "--- Verilog: a module declared under a cell's name leaves nothing of its body either"
write_file src/inv.v "module INV (input A, output O);\n  vleaf u (.p(A));\nendmodule\n"
write_file src/vtop.v "module vtop (input p);\n  INV i (.A(p), .O());\n  vleaf l (.p(p));\nendmodule\n"
write_file src/vleaf.v "module vleaf (input p);\nendmodule\n"
try {new_project -location valu -name valu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
cd valu
try {import_files -hdl_source {../src/inv.v ../src/vtop.v ../src/vleaf.v}}
show_design
units
try {refresh}
show_design
try {close_project}
