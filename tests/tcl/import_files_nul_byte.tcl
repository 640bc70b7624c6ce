# Sources that hold NUL bytes, as a damaged copy or an editor that wrote
# another encoding leaves them: the scan reads a NUL as a blank and goes
# on, so no unit after it is lost, and the file is named once, with the
# line of its first NUL, each time it is read.
source [file join [file dirname [info script]] lib scenario.tcl]

try {new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
puts "--- a NUL between two modules, more NULs after it"
write_binary src/units.v "module n1; endmodule\n// two units\n\0module n2; endmodule\nmodule\0n3; n1 u (); endmodule\n\0\0\0\nmodule n4; n2 u (\0); endmodule\n"
try {import_files -hdl_source src/units.v}
puts [dump_all_modules -tree true]

puts "--- a NUL in a comment, in a string and at the very end"
write_binary src/quiet.v "// a \0 comment\nmodule q1; assign a = \"\0\"; endmodule\nmodule q2; q1 u (); endmodule\n\0"
try {import_files -hdl_source src/quiet.v}
puts [dump_all_modules -tree true]

puts "--- a file without a NUL says nothing"
write_binary src/plain.v "module p1; endmodule\n"
try {import_files -hdl_source src/plain.v}

puts "--- each read of the file names it again: the open, a refresh"
try {close_project}
try {open_project alu/alu.prj}
try {refresh}
puts [dump_all_modules]
try {close_project -save false}

puts "--- a VHDL project: a NUL before an entity and inside a port map"
try {new_project -location vhd -name vhd -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_binary src/units.vhd "entity a is end;\n\0entity b is end;\narchitecture r of b is begin u : entity work.a port map (\0x); end;\n \0 entity c is end;\r\n\0\r\nentity d is end;\n"
try {import_files -hdl_source src/units.vhd}
puts [dump_all_modules -tree true]
try {close_project}
