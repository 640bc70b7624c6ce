# A file the shell copies (an import, a copy of the project) or replaces
# belongs to whoever runs the shell, root at times. It keeps the
# permissions of the file it copies or replaces, but never a set-user-ID or
# set-group-ID bit: a copy of another user's program would run as its
# writer.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file src/top.vhd "entity top is end;\narchitecture a of top is begin end;\n"
file attributes src/top.vhd -permissions 06750
puts "the source: [file attributes src/top.vhd -permissions]"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source src/top.vhd}
puts "imported: [file attributes alu/hdl/top.vhd -permissions]"
file attributes alu/simulation/modelsim.ini -permissions 04640
try {set_modelsim_options -sim_runtime 5us}
try {save_project_as -location copy -name copy -files all}
puts "copied: [file attributes copy/hdl/top.vhd -permissions]"
puts "the set-up file copied: [file attributes copy/simulation/modelsim.ini -permissions]"
try {close_project}
puts "the source is as it was: [file attributes src/top.vhd -permissions]"
