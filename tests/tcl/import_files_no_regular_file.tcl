# import_files of names that are there but are no files to copy: a named
# pipe, a device, a folder and a symbolic link that loops. Each is named for
# what it is (never read: a pipe would wait for a writer), a name that is
# not there at all is still not found, and the good files of the same
# command come in.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options NOT_REGULAR_SESSION "IDE_LINKING_ENABLED = 1\n"

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file src/top.vhd "entity top is end;\narchitecture rtl of top is begin end;\n"
exec mkfifo src/pipe.vhd
file mkdir src/folder.vhd
exec ln -s loop.vhd src/loop.vhd
exec ln -s nowhere.vhd src/dangling.vhd

puts "--- one command: a pipe, a device, a folder, a link that loops, a link to nothing, a missing file and a good one"
try {import_files -hdl_source {src/pipe.vhd /dev/null src/folder.vhd src/loop.vhd src/dangling.vhd src/gone.vhd src/top.vhd}}
puts "  the project's hdl folder: [lsort [glob -nocomplain -tails -directory alu/hdl *]]"
puts [dump_all_modules]

puts "--- each kind of file says so, a simulation file as a source"
try {import_files -simulation src/pipe.vhd}
try {import_files -simulation /dev/zero}
puts "--- create_links says so too"
try {create_links -hdl_source src/loop.vhd}

puts "--- mended, they come in"
file delete src/loop.vhd src/pipe.vhd
write_file src/loop.vhd "entity looped is end;\n"
write_file src/pipe.vhd "entity piped is end;\n"
try {import_files -hdl_source {src/loop.vhd src/pipe.vhd}}
puts [dump_all_modules]
try {close_project}
