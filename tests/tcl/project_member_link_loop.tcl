# A member of the project that became a symbolic link that loops while the
# project was closed is there, not missing: the open reports it with the
# system's reason and does not read it, as it does a member that is a named
# pipe, and both stay members away. Once the link is mended the file comes
# in again.
source [file join [file dirname [info script]] lib scenario.tcl]

try {new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
write_file src/top.v "module top; mid u (); endmodule\n"
write_file src/mid.v "module mid; endmodule\n"
write_file src/pipe.v "module piped; endmodule\n"
try {import_files -hdl_source {src/top.v src/mid.v src/pipe.v}}
try {set_root top}
try {close_project}

puts "--- mid.v became a link to itself, pipe.v a named pipe"
file delete alu/hdl/mid.v alu/hdl/pipe.v
exec ln -s mid.v alu/hdl/mid.v
exec mkfifo alu/hdl/pipe.v
puts "open_project answers: [join [split [open_project alu/alu.prj] \n] {, }]"
puts [dump_all_modules -tree true]
try {close_project}
puts "  saved members: [file_list_values]"

puts "--- mended, mid.v comes in again"
file delete alu/hdl/mid.v
write_file alu/hdl/mid.v "module mid; endmodule\n"
try {open_project alu/alu.prj}
try {import_files -hdl_source alu/hdl/mid.v}
puts [dump_all_modules -tree true]
try {close_project}
