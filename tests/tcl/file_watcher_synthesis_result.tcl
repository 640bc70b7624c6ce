# A synthesis run leaves a result file in the project's synthesis folder,
# which the shell's file watcher reads (IDE_USE_SYNPLIFY_XML_OUTPUT): the
# outcome is the run's, said once; the netlist the result names comes into
# the project through the shell once the check is over, even from a folder
# the watcher does not watch. A result still being written, cut short,
# changes nothing until it is whole.
#
# The pace of the checks and the result file are settings of the user's
# options file, read when the shell starts: the session runs in a shell
# started with them.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options WATCH_SESSION "IDE_TIMER_INTERVAL = 20\nIDE_USE_SYNPLIFY_XML_OUTPUT = 1\n"
proc result {outcome netlist} {
    return "<?xml version=\"1.0\"?>\n<SynplifyOutput>\n  <result>$outcome</result>\n  <target_edif>$netlist</target_edif>\n</SynplifyOutput>\n"
}

write_file src/top.v "module top(input a, output b); assign b = a; endmodule\n"
try {new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source ../src/top.v}
try {set_root top}
show_member_names

puts "--- a result cut short while the tool writes it: nothing yet"
write_file netlists/top.edn "(edif top (design top (cellRef top (libraryRef work))))\n"
write_file synthesis/top.so [string range [result Success ../netlists/top.edn] 0 60]
wait_for_checks
show_member_names

puts "--- the whole result: the run succeeded, and its netlist comes in from a folder nobody watches"
write_file synthesis/top.so [result Success ../netlists/top.edn]
touch synthesis/top.so 5
wait_for_checks
show_member_names
try {close_project}
