# delete_files -from_disk of 3,000 members of the folder "sub", while
# another process keeps swapping that folder with a link to a folder of
# the user's home that holds files of the same names. Each delete reaches
# its file from the project folder's handle, beneath it, and removes it in
# the folder so reached: whatever the race gives, nothing of the home
# goes. A file met behind the link stays on disk and is said to, the link
# is named at most once, and a file the swap hid for a moment is tried
# again or said to stay: no member file stays on disk unsaid.
source [file join [file dirname [info script]] lib scenario.tcl]
set count 3000
set home [file normalize home]
for {set i 0} {$i < $count} {incr i} { write_file home/d/f$i.vhd "-- the user's file $i\n" }
set before [list [snapshot home] [names_below home]]
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
set list "LIST FileManager\n"
set files {}
for {set i 0} {$i < $count} {incr i} {
    write_file alu/sub/f$i.vhd "entity f$i is end;\n"
    append list "VALUE \"<project>/sub/f$i.vhd,hdl\"\nENDFILE\n"
    lappend files -file alu/sub/f$i.vhd
}
write_file alu/alu.prj [string map [list "LIST FileManager\n" $list] [read_file alu/alu.prj]]

puts "--- a second shell deletes the members from disk while sub is swapped with ~/d"
# The swap starts once that shell has the project open, and stops when the
# delete is over.
write_file delete.tcl [join [list \
    {open_project alu/alu.prj} \
    [list exec $env(QUORLANE_SWAP_FOLDER) alu/sub $home/d swap 1000000 &] \
    {while {![file exists swap.started]} { after 1 }} \
    "delete_files $files -from_disk" \
    {close [open swap.stop w]} \
    {while {![file exists swap.done]} { after 1 }} \
    close_project] \n]
catch {exec [info nameofexecutable] delete.tcl 2>@1} output
set said [lsearch -all -inline -not [split $output \n] {Info: Reading file *}]
set links [lsearch -all -inline $said {Warning: *is a symbolic link to*}]
set others [lsearch -all -inline -not -regexp $said {is a symbolic link to|project was (opened|closed)|Backup .* created}]
puts "  the folder was swapped while the files were deleted: [expr {[read_file swap.done] > 1}]"
puts "  the link was named at most once, as alu/sub leading to ~/d: [expr {[llength $links] <= 1 &&
    [lsearch -all -inline -not $links "Warning: '[pwd]/alu/sub' is a symbolic link to '$home/d',*"] eq {}}]"
set unsaid {}
foreach path [glob -nocomplain -directory alu/sub *.vhd] {
    if {[lsearch -glob $others "*'[file normalize $path]'*"] < 0} { lappend unsaid [file tail $path] }
}
puts "  sub is a folder again: [file type alu/sub]; member files on disk that no message names: [llength $unsaid]"
puts "  every other message names a file kept on disk: [expr {[lsearch -all -inline -not -regexp $others \
    {lies outside the project folder once its links are followed|could not be deleted: a folder on its way changed}] eq {}}]"
puts "the user's files are as they were: [expr {[list [snapshot home] [names_below home]] eq $before}]"
