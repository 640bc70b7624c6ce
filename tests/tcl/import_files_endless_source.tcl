# import_files of a source that is a link to a file of /proc: such a file
# says it holds nothing, yet gives bytes (/proc/self/pagemap gives them
# without end). It is refused, named with why, and nothing of it is
# copied; the good files of the same command come in. The import runs in
# a shell of its own, whose files are bounded and which is stopped after a
# minute: one stuck copying would neither hang nor fill the disk.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file src/top.vhd "entity top is end;\narchitecture rtl of top is begin end;\n"
file link -symbolic src/pagemap.vhd /proc/self/pagemap
file link -symbolic src/status.vhd /proc/self/status
file link -symbolic src/init.mem /proc/self/pagemap
write_file session.tcl [join [list \
    [list source [file join [file dirname [file normalize [info script]]] lib scenario.tcl]] {
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
puts "--- one command: a link to /proc/self/pagemap, one to /proc/self/status and a good file"
try {import_files -hdl_source {src/pagemap.vhd src/status.vhd src/top.vhd}}
puts "  the project's hdl folder: [lsort [glob -nocomplain -tails -directory alu/hdl *]]"
puts [dump_all_modules]
puts "--- a memory file for the simulator too"
try {import_files -simulation src/init.mem}
puts "  the project's simulation folder: [lsort [glob -nocomplain -tails -directory alu/simulation *]]"
try {close_project}
}] \n]
# A shell that copied without end would fill the disk: its files may not
# pass 16 MiB.
if {[catch {exec sh -c {ulimit -f 32768; exec timeout 60 "$0" "$1"} [info nameofexecutable] session.tcl 2>@1} output]} {
    append output "\n(the shell was stopped)"
}
puts $output
